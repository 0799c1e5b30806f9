// Overshoots and preshoots: how far the signal swings beyond its top or base after and before an edge.
// Both scans look for a peak above the top; a dip below the base is the same on the negated signal.
#include "analysis/core/measure/routines.h"

#include <limits>
#include <optional>

namespace kiv
{
namespace
{

constexpr std::int64_t kAboveAll = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kBelowAll = -kAboveAll;

/// The highest value seen so far.
struct Peak
{
    std::int64_t value = kBelowAll;
    int index = 0;

    void Take(int at, std::int64_t candidate)
    {
        if (candidate > value)
        {
            *this = {candidate, at};
        }
    }
};

bool HasAmplitude(const ChannelPass& pass)
{
    return !pass.record.shape.bFlat && pass.record.shape.Amplitude() >= pass.LeastSwing();
}

/// The level at which an edge with this slope settles, on the signal that Sign() turns upright.
std::int64_t SettledLevel(const SignalShape& shape, Slope slope)
{
    return slope == Slope::Rising ? shape.iTopCode : -shape.iBaseCode;
}

double PercentBeyond(const SignalShape& shape, std::int64_t level, Peak peak)
{
    return 100.0 * static_cast<double>(peak.value - level) / static_cast<double>(shape.Amplitude());
}

void MeasOvershoot(ChannelPass& pass, Slope slope, MeasType type)
{
    if (!HasAmplitude(pass))
    {
        return;
    }
    const SignalShape& shape = pass.record.shape;
    const std::int64_t sign = Sign(slope);
    const std::int64_t mean = sign * shape.mean;
    const std::int64_t top = SettledLevel(shape, slope);
    const std::int64_t noise = pass.Noise();
    const std::int64_t clearOfMean = mean + pass.LeastSwing();

    bool pastEdge = false;
    bool settled = false;
    std::int64_t previous = kAboveAll;
    Peak peak;
    // A stretch that stays on one side of the mean, sets no new peak and cannot settle changes nothing.
    const auto isQuiet = [&](MeasSamples::Bounds block, std::int64_t last) {
        const MeasSamples::Bounds values = block.Times(sign).With(previous);
        if (!values.Avoid(mean) || values.highest > peak.value ||
            !(values.Avoid(top) || values.lowest >= peak.value - noise))
        {
            return false;
        }
        previous = sign * last;
        return true;
    };
    const std::optional<int> end = pass.x.FindPastQuiet(pass.gate, isQuiet, [&](int index, std::int64_t sample) {
        const std::int64_t value = sign * sample;
        if (value == mean || (previous < mean && mean < value))
        {
            pastEdge = true;
        }
        else if (pastEdge)
        {
            settled = previous >= top && top >= value && peak.value > value + noise;
            const bool pulseEnded = previous > mean && mean > value && peak.value > clearOfMean;
            if (settled || pulseEnded)
            {
                return true;
            }
        }
        previous = value;
        peak.Take(index, value);
        return false;
    });

    if (end && settled)
    {
        pass.record[type].Set(PercentBeyond(shape, top, peak), {peak.index, *end});
    }
}

/// Walks back from the first edge with this slope, at most half way to the edge before it.
void MeasPreshoot(ChannelPass& pass, Slope slope, MeasType type)
{
    MeasChannelRecord& record = pass.record;
    const MeasSlot& edge = record[EdgeTimeType(slope)];
    const MeasSlot& otherEdge = record[EdgeTimeType(Opposite(slope))];
    if (!HasAmplitude(pass) || !edge.bValid || !otherEdge.bValid)
    {
        return;
    }
    const int limit = otherEdge.iPosA < edge.iPosA ? (otherEdge.iPosB + edge.iPosA) / 2 : pass.gate.start;
    const std::int64_t sign = Sign(Opposite(slope));
    const std::int64_t top = SettledLevel(record.shape, Opposite(slope));
    const std::int64_t clearOfTop = top + pass.Noise();

    std::int64_t previous = kAboveAll;
    Peak peak;
    const auto isLast = [&](int index, std::int64_t sample) {
        const std::int64_t value = sign * sample;
        if (peak.value > clearOfTop && previous >= top && top >= value)
        {
            return true;
        }
        previous = value;
        peak.Take(index, value);
        return false;
    };
    // A stretch that sets no new peak and cannot pass the top changes nothing.
    const auto isQuiet = [&](MeasSamples::Bounds block, std::int64_t last) {
        const MeasSamples::Bounds values = block.Times(sign).With(previous);
        if (values.highest > peak.value || !(peak.value <= clearOfTop || values.Avoid(top)))
        {
            return false;
        }
        previous = sign * last;
        return true;
    };
    if (const std::optional<int> stop = pass.x.FindBackPastQuiet({limit, edge.iPosA}, isQuiet, isLast))
    {
        const int position = slope == Slope::Rising ? peak.index : *stop;
        record[type].Set(PercentBeyond(record.shape, top, peak), {position, position});
    }
}

} // namespace

void MeasOvershootPos(ChannelPass& pass)
{
    MeasOvershoot(pass, Slope::Rising, MeasType::PositiveOvershoot);
}

void MeasOvershootNeg(ChannelPass& pass)
{
    MeasOvershoot(pass, Slope::Falling, MeasType::NegativeOvershoot);
}

void MeasPreshootRise(ChannelPass& pass)
{
    MeasPreshoot(pass, Slope::Rising, MeasType::RisePreshoot);
}

void MeasPreshootFall(ChannelPass& pass)
{
    MeasPreshoot(pass, Slope::Falling, MeasType::FallPreshoot);
}

} // namespace kiv
