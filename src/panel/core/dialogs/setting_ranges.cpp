#include "panel/core/dialogs/setting_ranges.h"

#include "instrument/instrument.h"
#include "instrument/sample_rate.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"
#include "panel/core/offset_limits.h"

namespace kiv
{
namespace
{

constexpr std::int64_t kNanosecond = 1000;
constexpr std::int64_t kMicrosecond = 1000 * kNanosecond;
constexpr std::int64_t kLongestCountedTime = 50 * kPicosecondsPerSecond;
constexpr std::int64_t kLongestHoldOff = 10 * kPicosecondsPerSecond;

std::int64_t FastestSamplePeriod(const Instrument& instrument)
{
    return (IsHighRateSingleChannel(instrument) ? 1 : 2) * kNanosecond;
}

SteppedRange DelayInSamples(ModelCode model)
{
    switch (model)
    {
    case ModelCode::Software2M:
        return {-1'024'000, 2'048'000, 1};
    case ModelCode::Software512K:
        return {-32'000, 512'000, 1};
    default:
        return {-32'000, 64'000, 1};
    }
}

} // namespace

SteppedRange DelayRange(const Instrument& instrument)
{
    if (instrument.devices.IsOnBoardCal())
        return {-SpanFromTimeBase(instrument.timeBase.i64TimeDiv) / 2, kLongestCountedTime,
                FastestSamplePeriod(instrument)};
    const std::int64_t period = PeriodOfRate(GetSampleRate(instrument, Of::View));
    const SteppedRange samples = DelayInSamples(instrument.devices.m_iModelCode);
    return {samples.minimum * period, samples.maximum * period, period};
}

SteppedRange HoldOffRange(const Instrument& instrument)
{
    const std::int64_t tick = ScaleByBits(instrument, 1);
    return {tick, kLongestHoldOff, tick};
}

std::int64_t PulseWidthBaseUnit(const Instrument& instrument)
{
    switch (instrument.acquire.iHwBits)
    {
    case 8:
        return FastestSamplePeriod(instrument);
    case 12:
        return 2 * FastestSamplePeriod(instrument);
    default:
        return 10 * kNanosecond;
    }
}

SteppedRange PulseWidthRange(const Instrument& instrument)
{
    if (instrument.KvTrig.type == TriggerType::SetupHold)
        return {0, 50 * kMicrosecond, kNanosecond};
    return {PulseWidthBaseUnit(instrument), kLongestCountedTime, kNanosecond};
}

SteppedRange OffsetRange(const Instrument& instrument, int channel)
{
    const std::int64_t probe = instrument.channels.iProbe[channel];
    const std::int64_t limit = OffsetLimit(instrument.channels.imvVoltDiv[channel]) * probe;
    return {-limit, limit, probe};
}

} // namespace kiv
