// Delay and phase between a channel and its partner, taken at the first edge of each.
#include "analysis/core/measure/routines.h"

#include <optional>

namespace kiv
{
namespace
{

/// An edge shorter than this many steps is searched sample by sample.
constexpr int kLeastStepsPerEdge = 10;
constexpr double kDegreesPerPeriod = 360;

/// When the channel's first edge with this slope is half way, in fractional samples.
std::optional<double> EdgeCrossingTime(ChannelPass& pass, Slope slope)
{
    const MeasSlot& edge = pass.record[EdgeTimeType(slope)];
    if (!edge.bValid)
    {
        RoutineOf(EdgeTimeType(slope)).measure(pass); // a partner's own turn may be still to come
    }
    if (!edge.bValid)
    {
        return std::nullopt;
    }

    const std::int64_t sign = Sign(slope);
    const std::int64_t level = sign * ((pass.x[edge.iPosA] + pass.x[edge.iPosB]) / 2);
    const int step = (edge.iPosB - edge.iPosA) / kLeastStepsPerEdge < pass.step ? 1 : pass.step;
    for (int index = edge.iPosA; index + step <= edge.iPosB; index += step)
    {
        const std::int64_t here = sign * pass.x[index];
        const std::int64_t next = sign * pass.x[index + step];
        if (here < level && level <= next)
        {
            return index + step * static_cast<double>(level - here) / static_cast<double>(next - here);
        }
    }
    const int middle = (edge.iPosA + edge.iPosB) / 2;
    return middle;
}

void MeasDelay(ChannelPass& pass, Slope slope, MeasType type)
{
    if (pass.partner == nullptr)
    {
        return;
    }
    const std::optional<double> partnerTime = EdgeCrossingTime(*pass.partner, slope);
    if (!partnerTime)
    {
        return;
    }
    if (const std::optional<double> time = EdgeCrossingTime(pass, slope))
    {
        pass.record[type].Set(*time - *partnerTime);
    }
}

} // namespace

void MeasRiseDelay(ChannelPass& pass)
{
    MeasDelay(pass, Slope::Rising, MeasType::RiseDelay);
}

void MeasFallDelay(ChannelPass& pass)
{
    MeasDelay(pass, Slope::Falling, MeasType::FallDelay);
}

void MeasPhase(ChannelPass& pass)
{
    MeasChannelRecord& record = pass.record;
    const MeasSlot& rise = record[MeasType::RiseTime];
    const MeasSlot& fall = record[MeasType::FallTime];
    const bool risesFirst = rise.bValid && rise.iPosA < fall.iPosA;

    const MeasSlot& delay = record[risesFirst ? MeasType::RiseDelay : MeasType::FallDelay];
    const MeasSlot& period = record[MeasType::Period];
    if (delay.bValid && period.bValid)
    {
        // Subtracted from 0 so that channels in phase do not read "-0.00".
        record[MeasType::Phase].Set(0 - delay.dRaw * kDegreesPerPeriod / period.dRaw);
    }
}

} // namespace kiv
