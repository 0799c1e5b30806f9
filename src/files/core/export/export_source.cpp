#include "files/core/export/export_source.h"

#include "base/format.h"
#include "files/core/log_map_file.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

/// Volts times this give milliamperes for a current probe's sensitivity in microvolts per ampere.
double MilliamperesPerVolt(std::int32_t microvoltsPerAmpere)
{
    constexpr std::int32_t kFallbackSensitivity = 100'000;
    return 1e9 / (microvoltsPerAmpere > 0 ? microvoltsPerAmpere : kFallbackSensitivity);
}

} // namespace

ExportSource::ExportSource(const Instrument& instrument, const LogMapFile& log)
    : m_log(&log), m_isRoll(instrument.roll.m_fRollMode)
{
    if (m_isRoll)
    {
        DescribeRoll(instrument);
        return;
    }
    m_log = nullptr;
    DescribeFrame(instrument);
}

void ExportSource::DescribeFrame(const Instrument& instrument)
{
    const FrameView frame = LiveFrameView(instrument);
    const AcqParamBlock& block = frame.Block();
    const std::int64_t buffered = std::max(block.sampleCount, 0);
    m_channelCount = instrument.devices.ChannelCount();
    m_sampleRate = std::max<std::int64_t>(block.sampleRate, 1);
    const std::int64_t record = std::clamp<std::int64_t>(block.RecordLength(), 0, buffered);
    m_first = (buffered - record) / 2;
    m_count = record;
    m_originIndex = buffered / 2;
    m_originPs = -block.timeOffsetPs;

    for (int channel = 0; channel < m_channelCount; ++channel)
    {
        Channel& described = m_channels[channel];
        described.codes = frame.Samples(channel);
        described.calibration = frame.Calibration(channel);
        described.exportable = instrument.KvTrig.IsChannelOn(channel) && frame.HasData(channel);
        if (instrument.channels.HasCurrentProbe(channel))
            described.readingPerVolt = MilliamperesPerVolt(instrument.channels.iProbeCurrent[channel]);
        // The unit's trigger lay this far from the others'; its samples are moved to line up.
        const double offsetPs = static_cast<double>(block.triggerOffsetPs[UnitOf(channel)]);
        described.shift = static_cast<std::int64_t>(std::trunc(-offsetPs * static_cast<double>(m_sampleRate) /
                                                               static_cast<double>(kPicosecondsPerSecond))) +
                          1;
    }
}

void ExportSource::DescribeRoll(const Instrument& instrument)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const RollScale& scale = instrument.roll.m_RollScale;
    // The gains are stated for 8 bits; wider streams fill all 16.
    const double gainDivisor = block.adcBits > 8 ? 256 : 1;
    m_channelCount = kChannelsPerUnit;
    m_sampleRate = std::max<std::int64_t>(block.sampleRate, 1);
    const std::int64_t written = instrument.roll.m_iRollIndex;
    if (m_log->IsOpen())
    {
        // A recording is exported whole; its newest sample lies one period before 0.
        m_first = 0;
        m_count = m_log->RowLength();
    }
    else
    {
        // Without a recording only the ring is left, and its newest sample may still be half written.
        m_first = std::max<std::int64_t>(written - kRollRingLength, 0);
        m_count = std::max<std::int64_t>(written - 1 - m_first, 0);
        m_log = nullptr;
    }
    m_originIndex = m_first + m_count;
    m_originPs = 0;

    for (int channel = 0; channel < m_channelCount; ++channel)
    {
        Channel& described = m_channels[channel];
        described.codes = RollRing(instrument, channel);
        described.calibration = {.zeroCode = scale.zeroCode[channel],
                                 .gainMv = scale.gainMv[channel] / gainDivisor,
                                 .baseMv = scale.baseMv[channel],
                                 .offsetVolts = 0,
                                 .probe = instrument.channels.iProbe[channel]};
        described.exportable = instrument.KvTrig.IsChannelOn(channel);
    }
    if (m_log == nullptr && m_channels[0].codes.empty())
        m_count = 0;
}

bool ExportSource::IsExportable(int channel) const
{
    return channel >= 0 && channel < m_channelCount && m_channels[channel].exportable;
}

double ExportSource::Seconds(std::int64_t index) const
{
    return static_cast<double>(index - m_originIndex) / static_cast<double>(m_sampleRate) +
           static_cast<double>(m_originPs) / static_cast<double>(kPicosecondsPerSecond);
}

std::int64_t ExportSource::Picoseconds(std::int64_t index) const
{
    return m_originPs + (index - m_originIndex) * PeriodOfRate(m_sampleRate);
}

std::int16_t ExportSource::Code(int channel, std::int64_t index) const
{
    std::int16_t code = 0;
    Codes(channel, index, {&code, 1});
    return code;
}

void ExportSource::Codes(int channel, std::int64_t first, std::span<std::int16_t> codes) const
{
    const Channel& source = m_channels[channel];
    if (m_log != nullptr)
    {
        m_log->GetSamples(channel, first, codes);
        return;
    }
    const auto size = static_cast<std::int64_t>(source.codes.size());
    if (size == 0)
    {
        std::ranges::fill(codes, std::int16_t{0});
        return;
    }
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        const std::int64_t index = first + static_cast<std::int64_t>(i);
        if (m_isRoll)
            codes[i] =
                source.codes[static_cast<std::size_t>(std::clamp(index, m_first, std::max(End() - 1, m_first)) % size)];
        else
            codes[i] = source.codes[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, size - 1))];
    }
}

double ExportSource::Volts(int channel, std::int64_t index) const
{
    return VoltsOf(channel, Code(channel, index));
}

std::int64_t ExportSource::Microvolts(int channel, std::int64_t index) const
{
    return static_cast<std::int64_t>(m_channels[channel].calibration.TipMicrovolts(Code(channel, index)));
}

double ExportSource::Reading(int channel, std::int64_t index) const
{
    return ReadingOf(channel, Code(channel, index));
}

void AppendMicrovoltRow(std::string& out, const ExportSource& source, std::int64_t index, std::int64_t timePs)
{
    AppendMicrovoltRow(out, timePs, source.ChannelCount(), [&](int channel) {
        return source.IsExportable(channel) ? source.Microvolts(channel, index) : 0;
    });
}

} // namespace kiv
