// Rise and fall times of a channel's first edges.
#include "analysis/core/measure/routines.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kiv
{
namespace
{

/// The reference levels in the order in which an edge passes them.
struct EdgeLevels
{
    Slope slope;
    std::int64_t first;
    std::int64_t second;
};

struct Edge
{
    int start;      ///< The first visited sample past the first level, or the sample before a jump past both.
    int end;        ///< The first visited sample at or past the second level.
    int resolution; ///< The step with which the two were found.
};

std::int64_t ReferenceLevel(const SignalShape& shape, double fraction)
{
    return static_cast<std::int64_t>(static_cast<double>(shape.Amplitude()) * fraction +
                                     static_cast<double>(shape.iBaseCode));
}

std::optional<Edge> FindEdge(const MeasSamples& x, EdgeLevels levels, SampleRange range, int step)
{
    const std::int64_t sign = Sign(levels.slope);
    const std::int64_t first = sign * levels.first;
    const std::int64_t second = sign * levels.second;

    std::optional<int> armedAt;
    std::int64_t previous = std::numeric_limits<std::int64_t>::max();
    const auto isLast = [&](int index, std::int64_t sample) {
        const std::int64_t value = sign * sample;
        if (value == first || (previous < first && first < value))
        {
            armedAt = index;
        }
        const bool arrived = armedAt && previous < second && second <= value;
        previous = value;
        return arrived;
    };
    const auto isQuiet = [&](MeasSamples::Bounds block, std::int64_t last) {
        const MeasSamples::Bounds values = block.Times(sign).With(previous);
        if (!values.Avoid(first) || !values.Avoid(second))
        {
            return false;
        }
        previous = sign * last;
        return true;
    };
    const std::optional<int> end = step == 1 ? x.FindPastQuiet(range, isQuiet, isLast) : x.Find(range, step, isLast);

    if (!end)
    {
        return std::nullopt;
    }
    if (armedAt != end)
    {
        return Edge{armedAt.value_or(range.start), *end, step};
    }
    // The whole edge lies within the last step; find where.
    return step > 1 ? FindEdge(x, levels, {*end - step, *end + 1}, 1) : Edge{*end - 1, *end, 1};
}

/// Where the signal first meets `level` within the `length` samples before `end`, in fractional samples.
std::optional<double> InterpolateCrossing(const MeasSamples& x, std::int64_t level, int end, int length)
{
    for (int index = std::max(end - length, 0); index < end; ++index)
    {
        const std::int64_t here = x[index];
        const std::int64_t next = x[index + 1];
        if (here == level)
        {
            return index;
        }
        if (std::min(here, next) < level && level < std::max(here, next))
        {
            return index + static_cast<double>(level - here) / static_cast<double>(next - here);
        }
    }
    return std::nullopt;
}

void MeasEdgeTime(ChannelPass& pass, Slope slope)
{
    MeasChannelRecord& record = pass.record;
    const std::int64_t low = ReferenceLevel(record.shape, record.dLowRef);
    const std::int64_t high = ReferenceLevel(record.shape, record.dHighRef);
    if (record.shape.bFlat || low >= high)
    {
        return;
    }

    const EdgeLevels levels = slope == Slope::Rising ? EdgeLevels{slope, low, high} : EdgeLevels{slope, high, low};
    const std::optional<Edge> edge = FindEdge(pass.x, levels, pass.gate, pass.step);
    if (!edge)
    {
        return;
    }
    const double from = InterpolateCrossing(pass.x, levels.first, edge->start, edge->resolution).value_or(edge->start);
    const double to = InterpolateCrossing(pass.x, levels.second, edge->end, edge->resolution).value_or(edge->end);
    record[EdgeTimeType(slope)].Set((to < from ? edge->end : to) - from, {edge->start, edge->end});
}

} // namespace

void MeasRiseTime(ChannelPass& pass)
{
    MeasEdgeTime(pass, Slope::Rising);
}

void MeasFallTime(ChannelPass& pass)
{
    MeasEdgeTime(pass, Slope::Falling);
}

} // namespace kiv
