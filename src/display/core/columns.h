// Reduces any number of samples to four points for each screen column, so that no peak is lost.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kiv
{

/// A point of a trace before the vertical scale is applied.
struct TracePoint
{
    int x = 0;
    double millivolts = 0; ///< At the input: without the probe factor.

    bool operator==(const TracePoint&) const = default;
};

using Trace = std::vector<TracePoint>;
using Polyline = std::vector<Point>;

/// Each column gives its first, largest, smallest and last value.
constexpr int kPointsPerColumn = 4;

/// The samples of one converter and what they mean.
struct Converter
{
    double Millivolts(double code) const { return (code - zeroCode) * gainMv + baseMv; }

    /// The same samples in the same place with the same meaning.
    bool operator==(const Converter& other) const;

    std::span<const std::int16_t> codes;
    double zeroCode = 0;
    double gainMv = 1;
    double baseMv = 0;
};

/// The values to draw: every `step`-th of `own`, or of `own` and `partner` taking turns.
struct SampleRun
{
    bool operator==(const SampleRun&) const = default;

    Converter own;
    std::optional<Converter> partner; ///< Has as many codes as `own`.
    int step = 1;                     ///< Odd, so that it visits both converters.
};

/// Where the visited values lie, in columns from `origin`. A distance right of the origin is rounded, one left of it
/// is cut, as in TimeToPixel.
struct ColumnAxis
{
    int ColumnOf(std::int64_t index) const;

    bool operator==(const ColumnAxis&) const = default;

    int origin = 0;
    double start = 0;           ///< Of the first value.
    double pitch = 1;           ///< From one visited value to the next; positive.
    bool alwaysAddHalf = false; ///< Half a column is added before cutting on the left as well.
};

/// Replaces `trace` by the points of `run`.
void ReduceToColumns(const SampleRun& run, const ColumnAxis& axis, Trace& trace);

/// An odd step that visits about one of every `stride` values. Odd, because an even one would fall into step with
/// the pairs of a peak-detecting or interleaved frame.
int OddStep(double stride);

/// The step that leaves about ten values in each column.
int QuickDrawStep(double valuesPerColumn);

} // namespace kiv
