// What one frame tells about a two-level signal: how busy it is, where it rests, and its shortest pulse.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace kiv
{

struct PulseScan
{
    int transitions = 0;
    std::int64_t highSamples = 0; ///< in runs that a transition ended
    std::int64_t lowSamples = 0;
    std::int64_t shortestRun = 0;    ///< samples between two transitions; the whole frame when there are fewer than two
    std::int64_t longestHighRun = 0; ///< of all runs, also those that the frame cuts short
    std::int64_t longestLowRun = 0;

    [[nodiscard]] bool HasBothLevels() const { return highSamples != 0 && lowSamples != 0; }
    /// A serial line rests longer than any of its bits last, whichever level its data favours.
    [[nodiscard]] bool IdlesLow() const { return longestLowRun > longestHighRun; }
    /// Data holds neither level for longer than `busiestRun` samples, so a longer run is a pause, and a pause
    /// lies at the level where the line rests. Nothing when the frame holds no pause.
    [[nodiscard]] std::optional<bool> PausesLow(std::int64_t busiestRun) const
    {
        if (std::max(longestLowRun, longestHighRun) <= busiestRun)
            return std::nullopt;
        return IdlesLow();
    }
};

/// Follows `codes` through a band of ±`hysteresis` around `level`, both in codes.
PulseScan ScanPulses(std::span<const std::int16_t> codes, double level, double hysteresis);

} // namespace kiv
