#include "kivrun/core/meters.h"

#include "base/arithmetic.h"
#include "kivrun/core/trigger.h"

#include <cmath>

namespace kiv::sim
{
namespace
{

/// How often the input rises through a level, per second.
double EdgeRate(const FrontEnd& frontEnd, double levelMv)
{
    return static_cast<double>(frontEnd.Crossings(levelMv).size() / 2) * kSecond / frontEnd.signal.periodPs;
}

/// 0 for a signal too small for the counter.
double SignalFrequency(const Channel& channel, int voltDivMv)
{
    constexpr double kSmallestSwingDivisions = 0.2;
    const Range range = channel.frontEnd.Extremes();
    return range.Swing() < kSmallestSwingDivisions * voltDivMv ? 0 : EdgeRate(channel.frontEnd, range.Middle());
}

DvmReadings::Counter Count(double hertz, int adcBits)
{
    constexpr double kGateSeconds = 0.1;
    if (hertz <= 0)
        return {};
    const double periods = std::max(1.0, std::floor(hertz * kGateSeconds));
    const double ticks = std::round(periods / hertz * kSecond / static_cast<double>(ClockTickPs(adcBits)));
    if (ticks > std::numeric_limits<std::int32_t>::max())
        return {};
    return {static_cast<std::int32_t>(ticks), SaturateCast<std::int32_t>(periods + 1)};
}

} // namespace

MonitorReadings ReadMonitor(const Stack& stack, int unit, const Settings& settings)
{
    constexpr double kHertzPerWord = 8;
    MonitorReadings readings;
    for (int input = 0; input < kChannelsPerUnit; ++input)
    {
        const int ch = ChannelOf(unit, input);
        const Channel channel = ChannelOfStack(stack, ch, settings);
        const Range range = channel.frontEnd.Extremes();
        readings.inputs[input] = {channel.converter.RawAt(range.maximum), channel.converter.RawAt(range.minimum)};
        if (readings.frequencyWord == 0)
        {
            const double hertz = SignalFrequency(channel, settings.voltDivMv[ch]);
            readings.frequencyWord = SaturateCast<std::int32_t>(std::ceil(hertz / kHertzPerWord));
        }
    }
    return readings;
}

DvmReadings ReadVoltmeter(const Stack& stack, int channel, const Settings& settings, Noise& noise)
{
    // Samples spread evenly over exactly one period give what many periods would average to.
    constexpr int kSamples = 16384;
    const Channel path = ChannelOfStack(stack, channel, settings);
    const double samplePeriodPs = path.frontEnd.signal.periodPs / kSamples;
    std::vector<std::int16_t> codes(kSamples);
    path.Sample({samplePeriodPs / 2, samplePeriodPs}, Sampling::Plain, noise, codes);

    std::uint64_t sum = 0;
    std::uint64_t sumOfSquares = 0;
    for (const std::int16_t code : codes)
    {
        const auto raw = static_cast<std::uint64_t>(path.converter.ToRaw(code));
        sum += raw;
        sumOfSquares += raw * raw;
    }

    DvmReadings readings;
    readings.sampleCount = kSamples / DvmReadings::kSamplesPerCount;
    readings.SetSums(sum, sumOfSquares);
    readings.signalCounter = Count(SignalFrequency(path, settings.voltDivMv[channel]), settings.adcBits);
    readings.triggerCounter =
        Count(EdgeRate(path.frontEnd, TriggerLevelMv(stack, channel, settings)), settings.adcBits);
    return readings;
}

} // namespace kiv::sim
