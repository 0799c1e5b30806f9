#include "display/core/roll_trace.h"

#include "display/core/row_scale.h"
#include "display/core/screen_window.h"
#include "display/core/shown_channels.h"
#include "files/core/log_map_file.h"
#include "instrument/conversion.h"
#include "instrument/frame_view.h"
#include "instrument/view_geometry.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr std::int64_t kMostSamples = 2'097'152;

/// The samples on the screen, numbered from the start of the stream. Time 0 is the newest sample.
struct RollWindow
{
    std::int64_t first = 0;
    std::int64_t startPs = 0;
    std::int64_t endPs = 0;
};

std::int64_t EdgeTime(const Instrument& instrument, int column)
{
    return PixelToTime(instrument, column, {}, ChannelViewPosition(instrument));
}

RollWindow StreamingWindow(const Instrument& instrument, int written)
{
    const std::int64_t period = instrument.timeBase.m_i64SamplePeriod;
    const std::int64_t end = EdgeTime(instrument, instrument.layout.Columns() - 1);
    const std::int64_t count = std::min<std::int64_t>((end - EdgeTime(instrument, 0)) / period, written);
    return {written - count, end - count * period, end};
}

RollWindow StoppedWindow(const Instrument& instrument, int written)
{
    const RollState& roll = instrument.roll;
    const std::int64_t period = instrument.timeBase.m_i64SamplePeriod;
    const std::int64_t end =
        std::min<std::int64_t>(EdgeTime(instrument, instrument.layout.Columns() - 1) / period, 0) * period;
    const std::int64_t start = ((end - GetScreenSpan(instrument, Of::View)) / period - 1) * period;

    RollWindow window{roll.m_iRollFirst, roll.m_i64RollStart};
    if (start >= roll.m_i64RollStart)
        window = {written - (roll.m_i64RollEnd - start) / period, start};
    window.first = std::max<std::int64_t>(window.first, 0);
    window.endPs = end <= roll.m_i64RollEnd ? std::max(end, window.startPs + period) : roll.m_i64RollEnd - period;
    return window;
}

Converter CalibrationOf(const Instrument& instrument, int channel, bool fromLog)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const Devices& devices = instrument.devices;
    Converter converter;
    if (devices.IsOnBoardCal() || (devices.m_fDemo && fromLog))
    {
        // The gain is stated for 8 bits; wider samples fill all 16.
        const RollScale& scale = instrument.roll.m_RollScale;
        converter = {
            {}, scale.zeroCode[channel], scale.gainMv[channel] / (block.adcBits > 8 ? 256 : 1), scale.baseMv[channel]};
    }
    else if (!devices.m_fDemo)
    {
        // The stream's codes lie this far beside those of a triggered frame.
        const int streamBias = channel == 0 ? 10 : -10;
        converter.zeroCode = GetCalOffset(instrument, channel, block.voltDivMv[channel]) + streamBias;
        converter.gainMv = GetCalGain(instrument, channel, block.voltDivMv[channel]);
    }
    const int sign = instrument.channels.IsGrounded(channel) ? 0 : DisplaySign(instrument, channel);
    converter.gainMv *= sign;
    converter.baseMv *= sign;
    return converter;
}

void ReadRing(std::span<const std::int16_t> ring, std::int64_t first, std::span<std::int16_t> codes)
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = ring[(static_cast<std::size_t>(first) + i) % kRollRingLength];
}

} // namespace

bool IsLogShown(const Instrument& instrument, const LogMapFile& log)
{
    return log.IsOpen() && (instrument.logger.m_fLoggerMode || instrument.logger.m_fLogLoaded);
}

const Polyline& RollTrace::Map(const Instrument& instrument, const LogMapFile& log, int channel, int written)
{
    m_points.clear();
    const bool fromLog = IsLogShown(instrument, log);
    const std::span<const std::int16_t> ring = RollRing(instrument, channel);
    const RollWindow window =
        instrument.run.IsInStop() ? StoppedWindow(instrument, written) : StreamingWindow(instrument, written);
    const std::int64_t period = instrument.timeBase.m_i64SamplePeriod;
    const std::int64_t count =
        std::min({(window.endPs - window.startPs) / period + 1, written - window.first, kMostSamples});
    if (count <= 0 || (!fromLog && ring.empty()))
        return m_points;

    m_codes.resize(static_cast<std::size_t>(count));
    if (fromLog)
        log.GetSamples(channel, window.first, m_codes);
    else
        ReadRing(ring, window.first, m_codes);
    // The sample at the right edge is still to come; the newest one holds its place.
    if (window.first + count == written)
        m_codes.push_back(m_codes.back());

    const Rect& grid = instrument.layout.m_rcWave;
    const double perPicosecond = ColumnsOf(grid) / static_cast<double>(GetScreenSpan(instrument, Of::View));
    SampleRun run{CalibrationOf(instrument, channel, fromLog)};
    run.own.codes = m_codes;
    const ColumnAxis axis{.origin = grid.right,
                          .start =
                              static_cast<double>(window.startPs + ChannelViewPosition(instrument)) * perPicosecond,
                          .pitch = static_cast<double>(period) * perPicosecond};
    ReduceToColumns(run, axis, m_trace);

    const RowScale scale =
        MakeRowScale(grid, instrument.channels.iGnd[channel], instrument.channels.imvVoltDiv[channel]);
    for (const TracePoint& point : m_trace)
        m_points.push_back({point.x, scale.TruncatedRow(point.millivolts)});
    return m_points;
}

} // namespace kiv
