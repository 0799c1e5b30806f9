// One channel during one measurement pass: all that the analysis steps and the routines work with.
#pragma once

#include "analysis/core/measure/frame.h"
#include "analysis/core/measure/record.h"
#include "analysis/core/measure/samples.h"

#include <cstdint>
#include <optional>

namespace kiv
{

/// Sums over some samples from which their mean and their root mean square follow exactly.
struct SampleSums
{
    int count = 0;
    std::int64_t sum = 0;      ///< Of the values.
    std::uint64_t squares = 0; ///< Of the squared distances from `origin`.
    std::int64_t origin = 0;   ///< The level nearest to 0 V that is a whole code.
};

struct ChannelPass
{
    MeasChannelRecord& record;
    MeasSamples x;
    ProbeScale scale;
    SampleRange gate; ///< Lies inside the samples and holds at least one step.
    int step = 1;     ///< Scans of the whole gate take every step-th sample.
    int converterBits = 8;
    double samplesPerSecond = 0;          ///< Of `x`, so with the interpolation factor on the wide path.
    ChannelPass* partner = nullptr;       ///< Null without a partner, or when the partner is not measured.
    std::optional<SampleSums> gateSums;   ///< Kept by the scan of the levels.
    std::optional<SampleSums> periodSums; ///< Kept by the cycle mean once a period is found.

    /// The least change that is more than noise, in sample units. An 8-bit converter moves in steps of 16 codes.
    [[nodiscard]] std::int64_t Noise() const { return converterBits == 8 ? 16 : 1; }
    /// A signal that moves less than this is flat.
    [[nodiscard]] std::int64_t LeastSwing() const { return 5 * Noise(); }
};

/// The direction of an edge. Multiplying levels by Sign() turns a falling edge into a rising one, so each scan is
/// written for rising edges only.
enum class Slope
{
    Rising,
    Falling
};

constexpr std::int64_t Sign(Slope slope)
{
    return slope == Slope::Rising ? 1 : -1;
}

constexpr Slope Opposite(Slope slope)
{
    return slope == Slope::Rising ? Slope::Falling : Slope::Rising;
}

/// The slot that holds the duration and the position of the first edge with this slope.
constexpr MeasType EdgeTimeType(Slope slope)
{
    return slope == Slope::Rising ? MeasType::RiseTime : MeasType::FallTime;
}

} // namespace kiv
