#include "remote/core/cursor_bars.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "display/core/markers.h"
#include "display/core/screen_texts.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/wo_sys.h"
#include "remote/core/command_words.h"

#include <cmath>
#include <mutex>

namespace kiv
{
namespace
{

constexpr double kIrePerMicrovolt = 140 / 1e6;
constexpr double kPsPerSecond = 1e12;
constexpr std::int64_t kMillihertzPicoseconds = 1000 * kPicosecondsPerSecond;

constexpr std::array<UnitWord, 4> kVoltUnits{{{"mv", 1e3}, {"uv", 1}, {"kv", 1e9}, {"v", 1e6}}};
constexpr std::array<UnitWord, 4> kAmpereUnits{{{"ma", 1e-3}, {"ua", 1e-6}, {"ka", 1e3}, {"a", 1}}};
constexpr std::array<UnitWord, 5> kTimeUnits{{{"ms", 1e9}, {"us", 1e6}, {"ns", 1e3}, {"ps", 1}, {"s", 1e12}}};
constexpr std::array<UnitWord, 3> kFrequencyUnits{{{"ghz", 1e9}, {"mhz", 1e6}, {"khz", 1e3}}};

std::string FrequencyOf(std::int64_t periodPs)
{
    return periodPs == 0 ? woSys::FormatFrequency(0) : woSys::FormatFrequency(kMillihertzPicoseconds / periodPs);
}

/// The sample under a vertical bar, in microvolts at the probe tip; nothing outside the record.
std::optional<double> SampleAtBar(const Instrument& instrument, const AcqParamBlock& data, int channel,
                                  std::int64_t barPs)
{
    const std::lock_guard drawing(instrument.m_hDrawSem);
    const double rate = static_cast<double>(data.sampleRate);
    const int length = data.RecordLength();
    const double skew = static_cast<double>(data.triggerOffsetPs[UnitOf(channel)]);
    const double place = (static_cast<double>(barPs) - skew) * rate / kPsPerSecond + length / 2;
    if (!(place >= 0 && place < length))
        return std::nullopt;

    const std::span<const std::int16_t> samples = data.Samples(channel);
    const auto whole = static_cast<std::int64_t>(place);
    const std::int64_t index = std::int64_t{data.sampleCount} / 2 - length / 2 + whole;
    if (index < 0 || index >= static_cast<std::int64_t>(samples.size()))
        return std::nullopt;

    double code = samples[static_cast<std::size_t>(index)];
    const double fraction = place - static_cast<double>(whole);
    if (fraction > 0 && index + 1 < static_cast<std::int64_t>(samples.size()))
        code += fraction * (samples[static_cast<std::size_t>(index + 1)] - code);

    const ChannelCalibration calibration{data.zeroCode[channel], data.gainMv[channel], data.baseMv[channel],
                                         data.offsetVolts[channel], data.probe[channel]};
    return calibration.TipMicrovolts(code);
}

} // namespace

std::int64_t HBarMicrovolts(const Instrument& instrument, int channel, int bar)
{
    const ChannelSettings& channels = instrument.channels;
    const std::int64_t probe = channels.iProbe[channel];
    const std::int64_t aboveGround =
        std::int64_t{instrument.cursors.m_iCsrVolt[bar]} + kScreenCentre - channels.iGnd[channel];
    return aboveGround * channels.imvVoltDiv[channel] * probe / 2 - std::int64_t{channels.iuvVofs[channel]} * probe;
}

std::string HBarLevelText(const Instrument& instrument, int channel, std::int64_t microvolts)
{
    if (instrument.cursors.iHorzUnit == VoltCursorUnit::Ire)
        return Format("%.2f IRE", static_cast<double>(microvolts) * kIrePerMicrovolt);
    const ChannelSettings& channels = instrument.channels;
    return woSys::FormatVoltage(microvolts, channels.HasCurrentProbe(channel), channels.iProbeCurrent[channel], true);
}

std::optional<std::int32_t> HBarPosition(const Instrument& instrument, int channel, std::string_view word)
{
    const ChannelSettings& channels = instrument.channels;
    const double number = LeadingDouble(word);
    double microvolts = 0;
    if (Contains(word, "ire"))
        microvolts = number / kIrePerMicrovolt;
    else if (!channels.HasCurrentProbe(channel) || Contains(word, "v"))
        microvolts = number * FirstUnit(word, kVoltUnits);
    else
        microvolts = number * FirstUnit(word, kAmpereUnits) * channels.iProbeCurrent[channel];

    // The inverse of HBarMicrovolts, so that a level reads back as it was set.
    const double probe = channels.iProbe[channel];
    const double microvoltsPerCode = channels.imvVoltDiv[channel] * probe / 2;
    if (!(microvoltsPerCode > 0))
        return std::nullopt;
    const double aboveGround = std::round((microvolts + channels.iuvVofs[channel] * probe) / microvoltsPerCode);
    return SaturateCast<std::int32_t>(aboveGround + channels.iGnd[channel] - kScreenCentre);
}

std::string VBarQuery(const Instrument& instrument, const AcqParamBlock& data, int channel, int bar,
                      std::string_view kind)
{
    const std::int64_t time = instrument.cursors.i64CsrTime[bar];
    if (kind.starts_with("point") || kind.starts_with("pts"))
    {
        if (data.sampleRate <= 0)
            return std::string(kDataNotReady);
        const double points =
            static_cast<double>(time) * static_cast<double>(data.sampleRate) / kPsPerSecond + data.RecordLength() / 2;
        return Format("%f points", points);
    }
    if (kind.starts_with("value"))
    {
        const std::optional<double> microvolts =
            data.sampleRate > 0 ? SampleAtBar(instrument, data, channel, time) : std::nullopt;
        if (!microvolts)
            return std::string(kDataNotReady);
        const bool current = instrument.channels.HasCurrentProbe(channel);
        return woSys::FormatVoltage(SaturateCast<std::int64_t>(*microvolts), current, data.probeCurrent[channel], true);
    }
    const std::int64_t origin = TriggerMarkerTime(instrument);
    if (kind.starts_with("time") || instrument.cursors.iVertUnit == TimeCursorUnit::Time)
        return FormatTimeCompact(origin, time);
    return FrequencyOf(SaturatingSub(time, origin));
}

std::optional<std::int64_t> VBarTime(const Instrument& instrument, const AcqParamBlock& data, int channel,
                                     std::string_view word)
{
    const double number = LeadingDouble(word);
    if (Contains(word, "point") || Contains(word, "pt"))
    {
        const std::int64_t periodPs = PeriodOfRate(data.sampleRate);
        if (data.sampleRate <= 0)
            return std::nullopt;
        // Points lie on the sample grid of the channel's unit, which its skew shifts.
        const std::int64_t skewPs = -data.triggerOffsetPs[UnitOf(channel)];
        const std::int64_t subSample = skewPs % periodPs;
        const int length = LiveFrameView(instrument).Block().RecordLength();
        const double fromMiddle = (number - length / 2) * kPsPerSecond / static_cast<double>(data.sampleRate);
        return SaturatingSub(SaturateCast<std::int64_t>(fromMiddle), subSample);
    }
    const double origin = static_cast<double>(TriggerMarkerTime(instrument));
    if (Contains(word, "s") || instrument.cursors.iVertUnit == TimeCursorUnit::Time)
        return SaturateCast<std::int64_t>(origin + number * FirstUnit(word, kTimeUnits));
    const double hertz = number * FirstUnit(word, kFrequencyUnits);
    if (hertz == 0)
        return SaturateCast<std::int64_t>(origin);
    return SaturateCast<std::int64_t>(kPsPerSecond / hertz + origin);
}

std::string VBarDeltaText(const Instrument& instrument)
{
    const std::array<std::int64_t, 2>& times = instrument.cursors.i64CsrTime;
    const std::int64_t distance = SaturateCast<std::int64_t>(Magnitude(SaturatingSub(times[0], times[1])));
    if (instrument.cursors.iVertUnit == TimeCursorUnit::Time)
        return FormatTimeCompact(0, distance);
    return FrequencyOf(distance);
}

void MoveBar(std::array<std::int64_t, 2>& bars, int bar, std::int64_t position, bool track)
{
    const std::int64_t moved = SaturatingSub(position, bars[bar]);
    bars[bar] = position;
    if (track)
        bars[1 - bar] = SaturatingAdd(bars[1 - bar], moved);
}

void MoveBar(std::array<std::int32_t, 2>& bars, int bar, std::int32_t position, bool track)
{
    const std::int64_t moved = std::int64_t{position} - bars[bar];
    bars[bar] = position;
    if (track)
        bars[1 - bar] = SaturateCast<std::int32_t>(bars[1 - bar] + moved);
}

} // namespace kiv
