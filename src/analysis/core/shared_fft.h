// The process's one FFT engine, and the worker that grows its tables so that neither the capture loop nor the screen
// has to wait for them.
#pragma once

#include "analysis/core/fft.h"
#include "instrument/view_state.h"

#include <future>
#include <span>

namespace kiv
{

/// Belongs to the user-interface thread, except where noted. The engine's size is published in `spectrum.fftSize`.
class SharedFft
{
public:
    static constexpr int kCapacity = 65536;

    explicit SharedFft(SpectrumState& spectrum) : m_spectrum(spectrum) {}

    /// Any thread: whether a record of this length is worth a UM_START_FFT.
    [[nodiscard]] bool WantsToGrowTo(int recordLength) const;

    /// UM_START_FFT: starts building the tables for a record of `size` samples. False when a worker still runs or none
    /// can be had; the next frame asks again.
    bool OnStartFft(int size);

    /// Where the samples go before Compute, in millivolts; kCapacity values. Waits for the worker.
    [[nodiscard]] std::span<double> Input();
    /// MyFFT::Compute with the scale and window of the settings. Waits for the worker.
    bool Compute(std::span<double> out);

private:
    void WaitForWorker();

    SpectrumState& m_spectrum;
    MyFFT m_fft{kCapacity};
    std::future<void> m_hFftThread; ///< Last, so that its destructor waits while the engine still exists.
};

} // namespace kiv
