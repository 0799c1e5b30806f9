#include "report/core/report_samples.h"

#include "files/core/log_map_file.h"
#include "instrument/instrument.h"
#include "instrument/view_geometry.h"

namespace kiv
{
namespace
{

// High-resolution codes carry eight more bits than the calibration counts in.
constexpr double kHighResolutionScale = 256;

std::int64_t RollPeriod(const Instrument& instrument)
{
    return std::max<std::int64_t>(instrument.timeBase.m_i64SamplePeriod, 1);
}

} // namespace

std::optional<ReportRecord> DescribeReportRecord(const Instrument& instrument, const LogMapFile& log)
{
    ReportRecord record;
    if (instrument.roll.m_fRollMode)
    {
        if (!log.IsOpen() || log.RowLength() < 2)
            return std::nullopt;
        record.isRoll = true;
        record.periodPs = RollPeriod(instrument);
        record.all = {0, log.RowLength() - 1};
        record.screenPoints = GetScreenSpan(instrument, Of::Record) / record.periodPs;
        return record;
    }
    const FrameView frame = LiveFrameView(instrument);
    const std::int64_t captured = frame.Axis().count;
    const std::int64_t length = std::clamp<std::int64_t>(frame.Block().RecordLength(), 0, captured);
    record.periodPs = frame.SamplePeriod();
    record.all.first = (captured - length) / 2;
    record.all.end = record.all.first + length;
    record.screenPoints = GetScreenSpan(instrument, Of::Record) / record.periodPs;
    record.screenCentrePs = -instrument.view.m_i64HorzPos;
    record.triggerScreenCentrePs = instrument.KvTrig.delayPs;
    return record;
}

FrameReportSamples::FrameReportSamples(const Instrument& instrument)
    : m_frame(LiveFrameView(instrument)), m_middle(m_frame.Axis().count / 2), m_periodPs(m_frame.SamplePeriod())
{
    for (int channel = 0; channel < m_frame.ChannelCount(); ++channel)
        m_calibration[channel] = m_frame.Calibration(channel);
}

bool FrameReportSamples::HasData(int column) const
{
    return m_frame.HasData(column);
}

std::int64_t FrameReportSamples::Microvolts(int column, std::int64_t index) const
{
    const std::span<const std::int16_t> codes = m_frame.Samples(column);
    if (index < 0 || index >= static_cast<std::int64_t>(codes.size()))
        return 0;
    return static_cast<std::int64_t>(m_calibration[column].TipMicrovolts(codes[static_cast<std::size_t>(index)]));
}

std::int64_t FrameReportSamples::Picoseconds(std::int64_t index) const
{
    return (index - m_middle) * m_periodPs;
}

RollReportSamples::RollReportSamples(const Instrument& instrument, const LogMapFile& log)
    : m_log(log), m_last(log.RowLength() - 1), m_periodPs(RollPeriod(instrument))
{
    const RollScale& scale = instrument.roll.m_RollScale;
    const double bits = instrument.acquire.iHwBits > 8 ? kHighResolutionScale : 1;
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        const double probe = instrument.channels.iProbe[channel];
        m_zeroCode[channel] = scale.zeroCode[channel];
        m_baseUv[channel] = scale.baseMv[channel] * 1000 * probe;
        m_gainUv[channel] = scale.gainMv[channel] * 1000 * probe / bits;
    }
}

std::int64_t RollReportSamples::Microvolts(int column, std::int64_t index) const
{
    const double code = m_log.GetSample(column, index);
    return static_cast<std::int64_t>((code - m_zeroCode[column]) * m_gainUv[column] + m_baseUv[column]);
}

std::int64_t RollReportSamples::Picoseconds(std::int64_t index) const
{
    return (index - m_last) * m_periodPs;
}

} // namespace kiv
