// The first unit as the software calibration drives it: short frames with settings of its own, read into buffers of
// its own, so that neither the user's settings nor the frame on the screen are touched.
#pragma once

#include "acquisition/core/unit_wait.h"

#include <array>
#include <initializer_list>
#include <span>

namespace kiv
{

struct Instrument;

/// Thrown inside the calibration when a measurement makes no sense; the calibration catches it.
struct CalibrationFailure
{
};

template <typename T>
using PerInput = std::array<T, kChannelsPerUnit>;

/// The settings of one calibration frame.
struct CalibrationShot
{
    PerInput<std::int32_t> voltDivs{};
    int source = 0;
    bool alone = false; ///< the other channel is off
    std::int64_t rate = 1'000'000;
    int level = 2500;  ///< the comparator's code
    bool hurry = true; ///< do not wait long for a trigger
};

/// Whatever takes a frame throws Aborted when a stop is requested, and CalibrationFailure when the unit delivers none.
class CalibrationBench
{
public:
    static constexpr int kFrameSamples = 2048;

    CalibrationBench(const Instrument& instrument, HardwareLibrary& hardware, const Worker& thread);

    /// Both inputs DC coupled and limited in bandwidth.
    void QuietenInputs();
    void SetAttenuators(PerInput<std::int32_t> voltDivs);
    void SetOffsets(PerInput<std::int32_t> codes);

    /// Returns whether the frame was triggered.
    bool CaptureCalibrationFrame(const CalibrationShot& shot);
    /// Leaves the mean of so many frames in Codes.
    void CaptureAveraged(const CalibrationShot& shot, int frames);
    /// One frame at each pair of ranges, which moves the attenuators a step at a time.
    void Settle(std::initializer_list<PerInput<std::int32_t>> voltDivs, bool hurry);
    /// Gives the comparator time to follow its converter.
    void PauseBriefly() const;

    /// The last frame.
    [[nodiscard]] std::span<const std::int16_t> Codes(int input) const { return m_codes[input]; }

private:
    const Instrument& m_instrument;
    HardwareLibrary& m_hardware;
    const Worker& m_thread;
    PerInput<std::array<std::int16_t, kFrameSamples>> m_codes{};
};

} // namespace kiv
