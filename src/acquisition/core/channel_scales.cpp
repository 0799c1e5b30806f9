#include "acquisition/core/channel_scales.h"

#include "instrument/conversion.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"

namespace kiv
{
namespace
{

// The unit times the trigger within a sample period, in hundredths of one, only at its highest rates.
constexpr std::int64_t kLowestTimedRate = 100'000'000;
constexpr std::int64_t kFastestEquivalentRate = 2'500'000'000;
constexpr std::int64_t kRawAtZero = 660;
constexpr std::int64_t kRawWhenUntimed = 1100;
constexpr std::int64_t kStackDelayPs = 25'000; ///< from each unit of a stack to the next

/// How the trigger is timed at one kind of rate.
struct TriggerTiming
{
    std::int64_t clockPs; ///< the trigger position is only honoured in whole periods of this clock
    std::int64_t latencyPs;
};

constexpr TriggerTiming kSlowClockTiming{.clockPs = 20'000, .latencyPs = -8000};
constexpr TriggerTiming kVariantTiming{.clockPs = 10'000, .latencyPs = -3500};
constexpr TriggerTiming kPlainTiming{.clockPs = 10'000, .latencyPs = 4000};

std::int64_t OffsetPs(const Instrument& instrument, std::int64_t raw, TriggerTiming timing)
{
    const std::int64_t period = instrument.timeBase.m_i64SamplePeriod;
    std::int64_t position = instrument.KvTrig.positionPs;
    if (position < 0)
    {
        constexpr std::int64_t kBiasClocks = 100'000;
        position = position / period * period + kBiasClocks * timing.clockPs;
    }
    return (raw - kRawAtZero) * period / 100 + timing.latencyPs + position % timing.clockPs;
}

std::int64_t FirstUnitOffsetPs(const Instrument& instrument)
{
    const Devices& devices = instrument.devices;
    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    if (devices.m_fDemo || block.sampleRate < kLowestTimedRate)
    {
        const bool corrected =
            devices.IsVariant() && devices.m_iModelCode == ModelCode::Software50Ms && block.sampleRate != 0;
        return corrected ? OffsetPs(instrument, kRawWhenUntimed, kSlowClockTiming) : 0;
    }
    const std::int64_t raw = block.triggerOffsetPs[0];
    if (block.sampleRate == kFastestEquivalentRate)
        return OffsetPs(instrument, raw, kSlowClockTiming);
    return OffsetPs(instrument, raw, devices.IsVariant() ? kVariantTiming : kPlainTiming);
}

/// When both converters sample one input, both work in that input's range.
std::int32_t RangeOfConverter(const Instrument& instrument, int channel)
{
    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    if (IsFrameInterleaved(instrument))
        channel = block.trigger.IsChannelOn(1) ? 1 : 0;
    return block.voltDivMv[channel];
}

} // namespace

void UpdateChannelScales(Instrument& instrument)
{
    if (instrument.devices.IsOnBoardCal())
        return;

    AcqParamBlock& block = instrument.frame.m_AcqBlock;
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        const std::int32_t range = RangeOfConverter(instrument, channel);
        block.zeroCode[channel] = GetCalOffset(instrument, channel, range);
        block.baseMv[channel] = 0;
        block.gainMv[channel] = GetCalGain(instrument, channel, range);
    }

    const std::int64_t firstOffset = FirstUnitOffsetPs(instrument);
    for (int unit = 0; unit < instrument.devices.m_iDevCount; ++unit)
        block.triggerOffsetPs[unit] = firstOffset + unit * kStackDelayPs;
}

} // namespace kiv
