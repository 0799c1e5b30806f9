#include "report/core/word_report_text.h"

#include "base/format.h"
#include "display/core/screen_texts.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"
#include "instrument/wo_sys.h"

#include <array>

namespace kiv
{
namespace
{

constexpr std::int64_t kMillion = 1'000'000;

// The pulse pictures of the width conditions, by polarity and comparison as the trigger record packs them. The
// overline is U+00AF.
constexpr std::array<std::string_view, 12> kWidthModes{
    "__/\u00AF\u00AF\\__ <",
    "__/\u00AF\u00AF\\__ >",
    "__/\u00AF\u00AF\\__ =",
    "__/\u00AF\u00AF\\__ !=",
    "\u00AF\u00AF\\__/\u00AF\u00AF <",
    "\u00AF\u00AF\\__/\u00AF\u00AF >",
    "\u00AF\u00AF\\__/\u00AF\u00AF =",
    "\u00AF\u00AF\\__/\u00AF\u00AF !=",
    "ANY <",
    "ANY >",
    "ANY =",
    "ANY !=",
};

std::string Time(std::int64_t picoseconds)
{
    return woSys::FormatTime(picoseconds, woSys::kToNanoseconds);
}

/// The channel that carries trigger source A, or -1 for the external input.
int TriggerChannel(const TriggerRecord& record)
{
    switch (record.SourceA())
    {
    case TriggerInput::First:
        return record.SourceUnit() * kChannelsPerUnit;
    case TriggerInput::Second:
        return record.SourceUnit() * kChannelsPerUnit + 1;
    default:
        return -1;
    }
}

void AppendSourceList(std::string& out, int mask, int channelCount)
{
    bool first = true;
    for (int channel = 0; channel < channelCount; ++channel)
    {
        if ((mask & 1 << channel) == 0)
            continue;
        if (!first)
            out += ',';
        AppendInt(out, channel);
        first = false;
    }
}

void AppendTriggerVolt(std::string& out, const Instrument& instrument, int channel)
{
    out += "\n\tTrigger Volt = ";
    out += FormatTriggerLevel(instrument, 0, channel);
}

void AppendEdge(std::string& out, const Instrument& instrument, int channel)
{
    if (channel < 0)
        return;
    AppendTriggerVolt(out, instrument, channel);
    out += "\n\tTrigger Method = Edge";
    const TriggerSlope slope = instrument.KvTrig.Slope();
    if (instrument.devices.IsOnBoardCal() || instrument.devices.IsVariant())
    {
        static constexpr std::array<std::string_view, 4> kSlopes{"Rising Edge", "Falling Edge", "Either Edge",
                                                                 "Alternate Edge"};
        out += "\n\tTrigger Slope = ";
        out += kSlopes[static_cast<std::size_t>(slope) & 3];
    }
    else
        out += slope == TriggerSlope::Falling ? "\n\tTrigger Slope = Falling Edge" : "\n\tTrigger Slope = Rising Edge";
}

void AppendVideo(std::string& out, const TriggerRecord& record)
{
    out += "\n\tTrigger Method = Video";
    switch (record.videoMode)
    {
    case VideoMode::ScanLine:
        out += "\n\tTV Mode = Scanline";
        if (record.videoLine != 0)
            AppendFormat(out, "\n\tScanline # = %d", record.videoLine);
        break;
    case VideoMode::EveryField:
        out += "\n\tTV Mode = All Frame";
        break;
    case VideoMode::OddField:
        out += "\n\tTV Mode = Odd Frame";
        break;
    case VideoMode::EvenField:
        out += "\n\tTV Mode = Even Frame";
        break;
    }
}

void AppendWidth(std::string& out, const Instrument& instrument, int channel)
{
    const TriggerRecord& record = instrument.KvTrig;
    if (channel >= 0)
        AppendTriggerVolt(out, instrument, channel);
    out += "\n\tTrigger Method = Pulse Width";
    if (record.widthCondition >= 0 && record.widthCondition < static_cast<int>(kWidthModes.size()))
    {
        out += "\n\tWidth Mode = ";
        out += kWidthModes[static_cast<std::size_t>(record.widthCondition)];
    }
    out += "\n\tWidth = ";
    out += Time(record.qualifierPs);
}

void AppendTrigger(std::string& out, const Instrument& instrument)
{
    const TriggerRecord& record = instrument.KvTrig;
    const int channel = TriggerChannel(record);
    if (channel >= 0)
        AppendFormat(out, "\n\tTrigger Channel = CH%d", channel + 1);
    else if (record.SourceA() == TriggerInput::External)
        out += "\n\tTrigger Channel = EXT";

    switch (record.mode)
    {
    case TriggerMode::Auto:
        out += "\n\tTrigger Mode = Auto";
        break;
    case TriggerMode::Normal:
        out += "\n\tTrigger Mode = Normal";
        break;
    case TriggerMode::Single:
        out += "\n\tTrigger Mode = Single\n\tMemory Depth = ";
        out += FormatMemoryDepth(record.recordLength);
        break;
    }

    if (record.IsDelayed())
        out += "\n\tTrigger Delay = " + Time(record.delayPs);

    if (instrument.devices.IsOnBoardCal())
    {
        if (record.holdOffOn != 0)
            out += "\n\tHold-off = " + Time(ScaleByBits(instrument, record.holdOffTicks));
        switch (record.filter)
        {
        case TriggerFilter::HighFrequencyReject:
            out += "\n\tReject = H.F. Rej.";
            break;
        case TriggerFilter::LowFrequencyReject:
            out += "\n\tReject = L.F. Rej.";
            break;
        case TriggerFilter::NoiseReject:
            out += "\n\tReject = Noise Rej.";
            break;
        default:
            break;
        }
    }

    switch (record.type)
    {
    case TriggerType::Edge:
        AppendEdge(out, instrument, channel);
        break;
    case TriggerType::Video:
        AppendVideo(out, record);
        break;
    case TriggerType::Width:
        AppendWidth(out, instrument, channel);
        break;
    default:
        break;
    }
}

void AppendAcquisition(std::string& out, const Instrument& instrument)
{
    const AcquireSettings& acquire = instrument.acquire;
    const int channelCount = instrument.devices.ChannelCount();
    switch (acquire.iTrCapture)
    {
    case AcquireMode::Sample:
        out += "\n\tAcquire Mode = Sample";
        break;
    case AcquireMode::Equivalent:
        out += "\n\tAcquire Mode = Equivalent";
        break;
    case AcquireMode::Average:
        out += "\n\tAcquire Mode = Average\n\tAverage Source = ";
        AppendSourceList(out, acquire.iAverageSrc, channelCount);
        AppendFormat(out, "\n\tAverage = %d", acquire.iAverage);
        break;
    case AcquireMode::Envelope:
        out += "\n\tAcquire Mode = Envelope\n\tEnvelope Source = ";
        AppendSourceList(out, acquire.iEnvelopeSrc, channelCount);
        if (acquire.iEnvelope == kEndless)
            out += "\n\tEnvelope = Infinity";
        else
            AppendFormat(out, "\n\tEnvelope = %d", acquire.iEnvelope);
        break;
    case AcquireMode::PeakDetect:
        out += "\n\tAcquire Mode = Peak Detected";
        break;
    case AcquireMode::HighResolution:
        out += "\n\tAcquire Mode = Hi. Res.";
        break;
    }
}

void AppendVersions(std::string& out, const Instrument& instrument, std::string_view softwareVersion)
{
    const std::int32_t version = instrument.devices.m_DevRec[0].hardwareVersion;
    if (version <= 0)
        out += "\n\tH/W Version = Ver 1.00";
    else
        AppendFormat(out, "\n\tH/W Version = Ver %d.%02d", version / 16 + 1, version % 16);
    if (!softwareVersion.empty())
        AppendFormat(out, "\n\tS/W Version = %s", softwareVersion);

    static constexpr std::array<std::string_view, 3> kHighResolutionModels{"Model-A2", "Model-B2", "Model-C2"};
    const std::int32_t bits = instrument.acquire.iHwBits;
    const std::string_view model = instrument.devices.m_DevRec[0].ModelName();
    if (bits >= 8 && bits <= 16 && std::ranges::find(kHighResolutionModels, model) != kHighResolutionModels.end())
        AppendFormat(out, "\n\tADC Resolution = %d Bits", bits);
}

std::string CommonText(const Instrument& instrument, std::string_view softwareVersion)
{
    std::string out = "\tTime/Div = ";
    const std::string timeDiv = FormatTimeDivReadout(instrument);
    out += timeDiv.size() > 2 ? timeDiv.substr(2) : std::string();
    AppendTrigger(out, instrument);
    AppendAcquisition(out, instrument);
    AppendVersions(out, instrument, softwareVersion);
    return out;
}

void AppendProbe(std::string& out, const ChannelSettings& channels, int channel)
{
    if (!channels.HasCurrentProbe(channel))
    {
        AppendFormat(out, "\tProbe = x%d\n", channels.iProbe[channel]);
        return;
    }
    const std::int32_t microvoltsPerAmpere = channels.iProbeCurrent[channel];
    if (microvoltsPerAmpere >= kMillion)
        AppendFormat(out, "\tProbe = %d V/A\n", microvoltsPerAmpere / kMillion);
    else if (microvoltsPerAmpere >= 1000)
        AppendFormat(out, "\tProbe = %d mV/A\n", microvoltsPerAmpere / 1000);
    else
        AppendFormat(out, "\tProbe = %d uV/A\n", microvoltsPerAmpere);
}

std::string ChannelText(const Instrument& instrument, int channel)
{
    const ChannelSettings& channels = instrument.channels;
    std::string out = "\tVolt/Div = ";
    const std::string scale = FormatChannelScale(instrument, channel);
    out += scale.size() > 4 ? scale.substr(4) : std::string();
    out += "\n";
    AppendProbe(out, channels, channel);
    switch (channels.CouplingOf(channel))
    {
    case Coupling::Dc:
        out += "\tCoupling = DC\n";
        break;
    case Coupling::Ac:
        out += "\tCoupling = AC\n";
        break;
    default:
        out += "\tCoupling = GND\n";
        break;
    }
    switch (channels.iBwLimit[channel])
    {
    case kBandwidth100MHz:
        out += "\tBandwidth Limit = 100MHz\n";
        break;
    case kBandwidth20MHz:
        out += "\tBandwidth Limit = 20MHz\n";
        break;
    default:
        out += "\tBandwidth Limit = Full\n";
        break;
    }
    const std::int64_t offsetUv = -std::int64_t{channels.iuvVofs[channel]} * channels.iProbe[channel];
    out += "\tOffset = " + woSys::FormatVoltage(offsetUv, false, 0, true) + "\n";
    return out;
}

} // namespace

std::string FormatMemoryDepth(std::int32_t samples)
{
    if (samples != 0 && samples % kMillion == 0)
        return Format("%dM", samples / kMillion);
    if (samples != 0 && samples % 1000 == 0)
        return Format("%dK", samples / 1000);
    return Format("%d", samples);
}

WordReportText ComposeWordReport(const Instrument& instrument, std::string_view softwareVersion)
{
    WordReportText text;
    text.title = Format("%s Report", instrument.devices.m_DevRec[0].ModelName());
    text.common = CommonText(instrument, softwareVersion);
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
        text.channels.push_back(ChannelText(instrument, channel));
    return text;
}

} // namespace kiv
