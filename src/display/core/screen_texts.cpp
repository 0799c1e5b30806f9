#include "display/core/screen_texts.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "instrument/instrument.h"
#include "instrument/scales.h"
#include "instrument/wo_sys.h"

#include <array>
#include <cmath>
#include <string_view>

namespace kiv
{
namespace
{

constexpr int kPrefixStep = 1000;

std::string_view MathUnit(const Instrument& instrument)
{
    const MathState& math = instrument.math;
    const auto isCurrent = [&](int channel) {
        return channel >= 0 && channel < kMaxChannels && instrument.channels.HasCurrentProbe(channel);
    };
    const bool currentA = isCurrent(math.iMathSrcA);
    const bool mixed = currentA != isCurrent(math.iMathSrcB);
    const std::string_view unitOfA = currentA ? "A" : "V";

    switch (math.iMath)
    {
    case MathFunction::Add:
    case MathFunction::Subtract:
        return mixed ? "?" : unitOfA;
    case MathFunction::Multiply:
        if (mixed)
            return "W";
        return currentA ? "A*A" : "V*V";
    case MathFunction::Divide:
        if (!mixed)
            return "";
        return currentA ? "A/V" : "V/A";
    case MathFunction::Integral:
        return currentA ? "As" : "Vs";
    default:
        return unitOfA;
    }
}

/// Turns "2 m" into "2 n": the same number with the prefix of a millionth as much.
std::string InMillionths(std::string number)
{
    constexpr std::string_view kFrom = "Kmu";
    constexpr std::string_view kTo = "mnp";
    const std::size_t prefix = kFrom.find(number.back());
    if (prefix == std::string_view::npos)
        return number + 'u';
    number.back() = kTo[prefix];
    return number;
}

} // namespace

std::string FormatTimeCompact(std::int64_t from, std::int64_t to)
{
    const std::int64_t difference = SaturatingSub(to, from);
    if (difference == 0)
        return "0";

    constexpr std::array<std::string_view, 5> kUnits{"ps", "ns", "us", "ms", "s"};
    double value = static_cast<double>(Magnitude(difference));
    std::size_t unit = 0;
    for (; value >= kPrefixStep && unit + 1 < kUnits.size(); ++unit)
        value /= kPrefixStep;
    const int digits = static_cast<int>(std::log10(value)) + 4;
    return Format("%s%.*g%s", difference < 0 ? "-" : "", digits, value, kUnits[unit]);
}

std::string FormatOffsetScale(const Instrument& instrument, int channel)
{
    if (!instrument.devices.HasChannel(channel))
        return {};
    const std::int64_t units = std::int64_t{instrument.channels.iGnd[channel]} - kScreenCentre;
    const std::uint64_t hundredths = Magnitude(units) * 100 / kUnitsPerDivision;
    return Format("CH%d Offset %s%d.%02d Scale", channel + 1, units < 0 ? "-" : "", hundredths / 100, hundredths % 100);
}

std::string FormatChannelLevel(const Instrument& instrument, int channel, std::int64_t tipMicrovolts)
{
    // Without fixed decimals a current is cut to whole amperes.
    const bool current = instrument.channels.HasCurrentProbe(channel);
    return woSys::FormatVoltage(tipMicrovolts, current, instrument.channels.iProbeCurrent[channel], current);
}

std::string FormatTriggerLevel(const Instrument& instrument, int level, int channel)
{
    if (!instrument.devices.HasChannel(channel))
        return {};
    const ChannelSettings& channels = instrument.channels;
    const std::int64_t threshold = (level == 0 ? channels.i64VoltThres : channels.i64VoltThresB)[channel];
    const std::int64_t aboveOffset = SaturatingSub(threshold, channels.iuvVofs[channel]);
    return FormatChannelLevel(instrument, channel, SaturatingMul(aboveOffset, channels.iProbe[channel]));
}

std::string FormatChannelScale(const Instrument& instrument, int channel)
{
    if (channel < 0 || channel >= kMaxChannels)
        return {};
    const ChannelSettings& channels = instrument.channels;
    const std::int64_t microvolts = std::int64_t{channels.imvVoltDiv[channel]} * channels.iProbe[channel] * 1000;
    std::string scale =
        woSys::FormatVoltage(microvolts, channels.HasCurrentProbe(channel), channels.iProbeCurrent[channel]);
    std::erase(scale, ' ');
    return Format("CH%d  %s", channel + 1, scale);
}

std::string FormatTimeDivReadout(const Instrument& instrument)
{
    constexpr std::int64_t kMicrosecond = 1000;
    constexpr std::int64_t kMillisecond = 1000 * kMicrosecond;
    constexpr std::int64_t kSecond = 1000 * kMillisecond;

    const std::int64_t nanoseconds = DivisionTime(instrument.timeBase.i64TimeDiv) / 1000;
    if (nanoseconds >= kSecond)
        return Format("M %dS", nanoseconds / kSecond);
    if (nanoseconds < kMicrosecond)
        return Format("M %dns", nanoseconds);

    // A half is the only fraction that the time bases produce.
    const std::int64_t unit = nanoseconds >= kMillisecond ? kMillisecond : kMicrosecond;
    return Format("M %d%s%s", nanoseconds / unit, nanoseconds % unit != 0 ? ".5" : "",
                  unit == kMillisecond ? "ms" : "us");
}

std::string FormatValueUnit(const Instrument& instrument, std::int64_t value)
{
    constexpr std::array<std::string_view, 6> kPrefixes{"u", "m", "", "K", "M", "G"};
    constexpr std::size_t kNoPrefix = 2;

    double number = static_cast<double>(value);
    if (instrument.math.iMath == MathFunction::Integral)
        number /= 1e6;
    std::size_t prefix = value == 0 ? kNoPrefix : 0;
    for (; std::abs(number) >= kPrefixStep && prefix + 1 < kPrefixes.size(); ++prefix)
        number /= kPrefixStep;
    return Format("%.3f %s%s", number, kPrefixes[prefix], MathUnit(instrument));
}

std::string FormatMathScale(const Instrument& instrument)
{
    std::string number = woSys::FormatVoltage(std::int64_t{instrument.math.m_iMathVoltDiv} / kDivisionsDown * 1000);
    number.pop_back(); // the "V"
    if (instrument.math.iMath == MathFunction::Integral)
        number = InMillionths(number);
    return Format("Math: %s%s", number, MathUnit(instrument));
}

} // namespace kiv
