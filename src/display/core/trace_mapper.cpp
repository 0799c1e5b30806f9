#include "display/core/trace_mapper.h"

#include "display/core/screen_window.h"
#include "display/core/shown_channels.h"
#include "instrument/frame_view.h"
#include "instrument/sample_rate.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

constexpr int kQuickDrawRecord = 10'000'000;
constexpr double kZoomValuesPerColumn = 97;

double Real(std::int64_t value)
{
    return static_cast<double>(value);
}

/// Long records are sampled rather than searched when the user prefers speed.
bool IsDecimating(const Instrument& instrument)
{
    return IsQuickDrawInEffect(instrument) ||
           (instrument.display.iDrawType == DrawType::Dots && instrument.KvTrig.recordLength > kLongestExactDotRecord);
}

double ColumnsPerPicosecond(const Instrument& instrument)
{
    return instrument.layout.Columns() / Real(GetScreenSpan(instrument, Of::View));
}

/// The converter of `source` as it contributes to the trace of `channel`. A grounded channel reads 0 throughout.
Converter ConverterOf(const Instrument& instrument, int channel, int source)
{
    const FrameView frame = LiveFrameView(instrument);
    const ChannelCalibration calibration = frame.Calibration(source);
    const int sign = instrument.channels.IsGrounded(channel) ? 0 : DisplaySign(instrument, channel);
    return {frame.Samples(source), calibration.zeroCode, sign * calibration.gainMv, sign * calibration.baseMv};
}

/// The part of a window that the buffers hold, as a run of values.
struct WindowRun
{
    SampleRun run;
    double startPs = 0;
    double periodPs = 1; ///< Between two values of the run before the step is applied.
};

struct SampleLimits
{
    double lowest = 0;
    double highest = 0;
};

std::optional<WindowRun> RunWithin(const Instrument& instrument, int channel, SampleLimits window, double startPs)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const double first = std::max(window.lowest, 0.0);
    const double last = std::min(window.highest, block.sampleCount - 1.0);
    if (first > last)
        return std::nullopt;

    const auto cut = [&](int source) {
        Converter converter = ConverterOf(instrument, channel, source);
        converter.codes =
            converter.codes.first(static_cast<std::size_t>(last) + 1).subspan(static_cast<std::size_t>(first));
        return converter;
    };
    const double period = Real(instrument.timeBase.m_i64SamplePeriod);
    WindowRun result{{cut(channel)}, startPs + (first - window.lowest) * period, period};
    if (IsFrameInterleaved(instrument) && !LiveFrameView(instrument).Samples(PartnerOf(channel)).empty())
    {
        result.run.partner = cut(PartnerOf(channel));
        result.periodPs /= 2;
    }
    return result;
}

/// The samples of a channel's buffer that belong to the record.
SampleLimits RecordLimits(const Instrument& instrument, int channel)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    if (block.IsDelayedFrame())
        return {0, block.sampleCount - 1.0};
    const std::int64_t shift = block.triggerOffsetPs[UnitOf(channel)] / instrument.timeBase.m_i64SamplePeriod;
    const double middle = block.sampleCount / 2 + 1 - Real(shift);
    return {middle - block.RecordLength() / 2, middle + block.RecordLength() / 2};
}

/// The channel's share of the screen window. Stacked units trigger a little apart, which moves it by whole samples.
std::optional<WindowRun> ScreenRun(const Instrument& instrument, int channel)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const double period = Real(instrument.timeBase.m_i64SamplePeriod);
    const double triggerOffset = Real(block.triggerOffsetPs[std::min(instrument.KvTrig.SourceUnit(), kMaxUnits - 1)]);
    const double lag = std::trunc((Real(block.triggerOffsetPs[UnitOf(channel)]) - triggerOffset) / period);

    const SampleLimits limits = RecordLimits(instrument, channel);
    const double missing = std::max(limits.lowest - (block.firstSample - lag), 0.0);
    const SampleLimits window{block.firstSample - lag + missing,
                              std::min(block.lastSample - lag + missing, limits.highest)};
    const double startPs = Real(block.windowStartPs) + missing * period;
    return RunWithin(instrument, channel, window, IsFrameInterleaved(instrument) ? startPs : startPs + triggerOffset);
}

/// How much later than the first unit's the samples of a channel were taken.
double LagBehindFirstUnit(const AcqParamBlock& block, int channel)
{
    return Real(block.triggerOffsetPs[UnitOf(channel)]) - Real(block.triggerOffsetPs[0]);
}

double RecordDuration(const FrameView& frame)
{
    return Real(frame.SamplePeriod()) * std::max(frame.Block().RecordLength(), 1);
}

/// The distance of a time from the middle of the zoom window, which the whole record spans.
double TimeToZoomPixel(const Instrument& instrument, double picoseconds)
{
    return picoseconds * ColumnsOf(instrument.layout.m_rcZoomWave) / RecordDuration(LiveFrameView(instrument));
}

} // namespace

bool IsQuickDrawInEffect(const Instrument& instrument)
{
    return instrument.display.fQuickDraw && instrument.KvTrig.recordLength >= kQuickDrawRecord;
}

SampleWindow ZoomSampleWindow(const Instrument& instrument)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const std::int64_t length = block.RecordLength();
    const std::int64_t parts = HasTriggerAtSixteenth(instrument) ? 16 : 2;
    const std::int64_t before = length / parts;
    return {SaturateCast<int>(block.triggerIndex - before),
            SaturateCast<int>(block.triggerIndex + length * (parts - 1) / parts),
            SaturatingMul(-before, instrument.timeBase.m_i64SamplePeriod)};
}

ZoomHandles PlaceZoomHandles(const Instrument& instrument)
{
    const auto zoomColumn = [&](int gridColumn) {
        const double time = Real(PixelToTime(instrument, gridColumn, {}, ChannelViewPosition(instrument)));
        const double sinceStart = time + RecordDuration(LiveFrameView(instrument)) / 2;
        return instrument.layout.m_rcZoomWave.left + WholePixels(TimeToZoomPixel(instrument, sinceStart));
    };
    const int left = zoomColumn(0);
    return {left, std::max(zoomColumn(instrument.layout.Columns() - 1), left + 1)};
}

RowScale ChannelRowScale(const Instrument& instrument, int channel, const Rect& grid)
{
    const ChannelSettings& channels = instrument.channels;
    RowScale scale = MakeRowScale(grid, channels.iGnd[channel], channels.imvVoltDiv[channel]);

    // The samples hold the offset that the frame was taken with; a later change of the setting moves the trace.
    const double offsetUv =
        channels.iuvVofs[channel] - std::trunc(LiveFrameView(instrument).Calibration(channel).offsetVolts * 1e6);
    scale.zeroRow = scale.TruncatedRow(offsetUv / 1000);
    return scale;
}

void ToPolyline(const Trace& trace, const RowScale& scale, Polyline& points)
{
    points.clear();
    for (const TracePoint& point : trace)
    {
        const Point pixel{point.x, scale.Row(point.millivolts)};
        if (points.empty() || pixel != points.back())
            points.push_back(pixel);
    }
}

void TraceMapper::CachedTrace::Update(const Request& request)
{
    if (madeFor != request)
        ReduceToColumns(request.run, request.axis, points);
    madeFor = request;
}

void TraceMapper::CachedTrace::Clear()
{
    madeFor.reset();
    points.clear();
}

void TraceMapper::MapScreen(Instrument& instrument)
{
    UpdateWindow(instrument);
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const bool visible = block.HasFrame() && SamplesAcrossScreen(instrument) > 0;
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (!visible || !IsChannelDrawn(instrument, channel))
            m_pTracePts[channel].Clear();
        else if (block.IsInterpolated())
            SamplesToScreenInterp(instrument, channel);
        else
            SamplesToScreen(instrument, channel);
    }
}

/// Averaging works on the interpolated values, so refilling them would put the last frame in place of the average.
/// They are refilled only when they no longer fit the view.
void TraceMapper::UpdateWindow(Instrument& instrument)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const auto currentView = [&] {
        return InterpolatedView{block.firstSample, block.IsInterpolated() ? block.interpFactor : 0,
                                instrument.KvTrig.flags & TriggerRecord::kHiddenChannels};
    };
    const std::uint32_t serial = instrument.frame.serial;
    if (m_windowSerial != serial)
    {
        const bool averaged =
            instrument.acquire.iTrCapture == AcquireMode::Average && !instrument.review.m_bReviewSaved;
        m_interpolatedView = averaged ? currentView() : InterpolatedView{};
        m_windowSerial = serial;
    }

    ComputeScreenWindow(instrument, false);
    if (block.IsInterpolated() && currentView() != m_interpolatedView)
    {
        ComputeScreenWindow(instrument, true);
        m_interpolatedView = currentView();
    }
}

void TraceMapper::SamplesToScreen(const Instrument& instrument, int channel)
{
    std::optional<WindowRun> window = ScreenRun(instrument, channel);
    if (!window)
    {
        m_pTracePts[channel].Clear();
        return;
    }

    const double perPicosecond = ColumnsPerPicosecond(instrument);
    const bool decimating = IsDecimating(instrument);
    if (decimating)
        window->run.step = QuickDrawStep(1 / (Real(instrument.timeBase.m_i64SamplePeriod) * perPicosecond));
    const ColumnAxis axis{.origin = CentreColumnOf(instrument.layout.m_rcWave),
                          .start = (window->startPs + Real(ChannelViewPosition(instrument))) * perPicosecond,
                          .pitch = window->periodPs * window->run.step * perPicosecond,
                          .alwaysAddHalf = !decimating && !window->run.partner};
    m_pTracePts[channel].Update({instrument.frame.serial, window->run, axis});
}

void TraceMapper::SamplesToScreenInterp(const Instrument& instrument, int channel)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const Rect& grid = instrument.layout.m_rcWave;
    const double perPicosecond = ColumnsPerPicosecond(instrument);
    const double period = Real(instrument.timeBase.m_i64SamplePeriod) / block.interpFactor;
    const double startPs = Real(block.windowStartPs) + LagBehindFirstUnit(block, channel) - kInterpolatedFirst * period;
    const ColumnAxis axis{.origin = CentreColumnOf(grid) + TimeToPixelRounded(instrument, block.triggerOffsetPs[0]),
                          .start = (startPs + Real(ChannelViewPosition(instrument))) * perPicosecond,
                          .pitch = period * perPicosecond};

    const Converter converter = ConverterOf(instrument, channel, channel);
    CachedTrace& trace = m_pTracePts[channel];
    trace.Clear();
    for (int i = 0; i < kInterpolatedCount; ++i)
    {
        // One point beyond either edge carries the line to the frame of the grid.
        if (axis.ColumnOf(i + 1) > grid.left && axis.ColumnOf(i - 1) <= grid.right)
            trace.points.push_back(
                {axis.ColumnOf(i), converter.Millivolts(instrument.frame.m_pInterp[channel][i] / 1000.0)});
    }
}

void TraceMapper::ZoomSamplesToScreen(const Instrument& instrument)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const Rect& grid = instrument.layout.m_rcZoomWave;
    const SampleWindow record = ZoomSampleWindow(instrument);
    const SampleLimits limits{Real(record.first), Real(record.last)};
    const int triggerShift = WholePixels(std::round(TimeToZoomPixel(instrument, Real(block.triggerOffsetPs[0]))));

    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        const double startPs = Real(record.startPs) + LagBehindFirstUnit(block, channel);
        auto window =
            IsChannelDrawn(instrument, channel) ? RunWithin(instrument, channel, limits, startPs) : std::nullopt;
        if (!window)
        {
            m_pZoomPts[channel].Clear();
            continue;
        }
        window->run.step = OddStep((limits.highest - limits.lowest) / ColumnsOf(grid) / kZoomValuesPerColumn);
        const ColumnAxis axis{.origin = CentreColumnOf(grid) + triggerShift,
                              .start = TimeToZoomPixel(instrument, window->startPs),
                              .pitch = TimeToZoomPixel(instrument, window->periodPs * window->run.step)};
        m_pZoomPts[channel].Update({instrument.frame.serial, window->run, axis});
    }
}

} // namespace kiv
