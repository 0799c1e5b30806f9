// The amplitude spectrum of a record: nine windows, a radix-4 transform and three output scales.
#pragma once

#include "analysis/core/fft_windows.h"
#include "analysis/core/real_transform.h"
#include "instrument/view_state.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace kiv
{

/// Not locked: SharedFft hands it to one thread at a time. No transform allocates.
class MyFFT
{
public:
    static constexpr int kInitialSize = 2048;
    /// What an empty bin reads on the logarithmic scales.
    static constexpr double kFloorDecibels = -300;

    /// `maxN` is the longest transform, in points.
    explicit MyFFT(int maxN);

    /// The largest power of two not above n; 0 for n <= 0.
    [[nodiscard]] static int FloorPow2(int n);

    [[nodiscard]] int Capacity() const { return static_cast<int>(m_input.size()); }
    /// The number of points that the tables are built for.
    [[nodiscard]] int Size() const { return static_cast<int>(m_size); }

    /// Where the caller puts the samples, in millivolts, before Compute. Holds Capacity() values.
    [[nodiscard]] std::span<double> Input() { return m_input; }

    /// Builds the tables for FloorPow2(n) points. False, with nothing changed, when that is 0 or above the capacity.
    bool SetSize(int n);
    /// False, with nothing changed, for an unknown window.
    bool SetWindow(int type);

    /// Transforms the first n = FloorPow2(out.size()) input values and writes bin k to both out[2k] and out[2k + 1],
    /// in millivolts, dBV or dBm, normalised by the window's RMS. An unknown scale or window counts as the first one.
    /// False, with nothing written, when n is 0 or above the capacity.
    bool Compute(FftType scale, int window, std::span<double> out);

private:
    void BuildWindow();

    std::size_t m_size = 0;
    std::vector<double> m_input;
    RealTransform m_transform;
    std::vector<double> m_window;
    std::optional<FftWindow> m_windowType;
    double m_norm = 0; ///< The window's RMS.
};

} // namespace kiv
