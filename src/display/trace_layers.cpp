#include "display/trace_layers.h"

#include "analysis/core/measurements.h"
#include "analysis/core/pass_fail.h"
#include "bus/decode_overlay.h"
#include "display/core/grid_readouts.h"
#include "display/core/math_trace.h"
#include "display/core/reference_trace.h"
#include "display/core/screen_window.h"
#include "display/core/shown_channels.h"
#include "instrument/frame_view.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"

#include <algorithm>
#include <ranges>

namespace kiv
{
namespace
{

/// A long record that is searched in full gives only the extremes of each column, which as dots would show two
/// lines with nothing between them.
bool DrawsChannelDots(const Instrument& instrument)
{
    const DisplayState& display = instrument.display;
    return display.iDrawType == DrawType::Dots &&
           (display.fQuickDraw || instrument.KvTrig.recordLength <= kLongestExactDotRecord);
}

bool DrawsMathDots(const Instrument& instrument)
{
    const DisplayState& display = instrument.display;
    return display.iDrawType == DrawType::Dots &&
           (!display.fQuickDraw || instrument.KvTrig.recordLength <= kLongestExactDotRecord);
}

bool ShowsChannels(const MathState& math)
{
    if (math.iMath == MathFunction::Off || math.iShowMath == ShowMath::WithChannels)
        return true;
    return math.iShowMath == ShowMath::HideChannelsInXy && math.iMath != MathFunction::Xy;
}

void DrawPoints(const Canvas& canvas, std::span<const Point> points, int colour, bool dots)
{
    if (dots)
        canvas.Dots(points, colour);
    else
        canvas.Polyline(points, colour);
}

/// The pixels that a one-pixel pen or dots can touch at these points.
Rect PixelsAround(std::span<const Point> points)
{
    if (points.empty())
        return {};
    const auto [left, right] = std::ranges::minmax(points | std::views::transform(&Point::x));
    const auto [top, bottom] = std::ranges::minmax(points | std::views::transform(&Point::y));
    return {left, top, right + 1, bottom + 1};
}

/// A veil of silver over the background, thin enough to leave the traces their contrast.
Colour ZoomShade(Medium medium)
{
    const int background = medium == Medium::WhitePaper ? RedOf(kWhite) : RedOf(kBlack);
    const int level = (3 * background + RedOf(palette::ColourOf(palette::kSilver))) / 4;
    return Rgb(level, level, level);
}

void DrawZoomHandle(const Canvas& canvas, const Rect& area)
{
    canvas.Fill(area, palette::kZoomHandle);
    canvas.dc.Frame(area, palette::ColourOf(palette::kWhite), palette::ColourOf(palette::kGrey));
}

} // namespace

TraceLayers::TraceLayers(Instrument& instrument, Shell& shell, const TraceSources& sources)
    : m_instrument(instrument), m_shell(shell), m_sources(sources)
{
}

void TraceLayers::DrawTraces(const Canvas& canvas, std::optional<Point> pointer, const Canvas* afterglow)
{
    const AcqParamBlock& block = LiveFrameView(m_instrument).Block();
    if (m_instrument.display.m_fClearWave || !m_instrument.frame.m_fFrameValid || block.sampleCount <= 0)
        return;

    m_mapper.MapScreen(m_instrument);
    {
        const GridClip clip(canvas, m_instrument.layout.m_rcWave);
        DrawMaskOutline(canvas);
        if (ShowsChannels(m_instrument.math))
            DrawChannelTraces(canvas, afterglow);
        DrawMathTrace(canvas, pointer);
        DrawPackets(canvas, {block.firstSample, block.lastSample, block.windowStartPs}, false);
    }
    if (m_instrument.view.m_fZoom)
        DrawZoomTraces(canvas);
}

void TraceLayers::DrawMaskOutline(const Canvas& canvas) const
{
    if (!m_instrument.passFail.m_fPassFailOn && !m_instrument.passFail.m_fPassFailMask)
        return;
    for (const Polyline& outline : m_maskOutlines)
        canvas.Polyline(outline, palette::kRed);
}

void TraceLayers::DrawChannelTraces(const Canvas& canvas, const Canvas* afterglow)
{
    const bool persists =
        afterglow && m_instrument.display.iPersistence != 0 && m_instrument.KvTrig.mode != TriggerMode::Single;
    bool afterglowShown = false;
    const auto draw = [&](int channel) {
        if (!IsChannelDrawn(m_instrument, channel))
            return;
        if (persists)
            Persist(canvas, *afterglow, channel, afterglowShown);
        else
            DrawChannel(canvas, channel);
    };

    // The current channel lies on top.
    const int current = m_instrument.channels.iCurCh;
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (channel != current)
            draw(channel);
    }
    draw(current);
}

void TraceLayers::DrawChannel(const Canvas& canvas, int channel)
{
    ToPolyline(m_mapper.ScreenTrace(channel), ChannelRowScale(m_instrument, channel, m_instrument.layout.m_rcWave),
               m_points);
    DrawPoints(canvas, m_points, canvas.colours.channel[channel], DrawsChannelDots(m_instrument));
}

/// The persistence counts the drawings of single channels, not frames. Each drawing adds the afterglow to the screen
/// as it then is; after the first of a paint, the afterglow has changed only where the new trace lies (clearing it
/// leaves black, which adds nothing), so only that part is added again.
void TraceLayers::Persist(const Canvas& canvas, const Canvas& afterglow, int channel, bool& afterglowShown)
{
    DisplayState& display = m_instrument.display;
    const Rect& grid = m_instrument.layout.m_rcWave;
    const Rect area = Rect::At(grid.TopLeft(), {ColumnsOf(grid), RowsOf(grid)});

    int drawings = display.m_iEnvCount2;
    if (drawings == 0)
        afterglow.Fill(area, palette::kBlack);
    DrawChannel(afterglow, channel);
    const Rect changed = afterglowShown ? area.Intersection(PixelsAround(m_points)) : area;
    if (!changed.IsEmpty())
        canvas.dc.Copy(changed, afterglow.dc, changed.TopLeft(), SRCPAINT);
    afterglowShown = true;

    // A reset that the capture thread has made meanwhile stands.
    const int next = display.iPersistence < 0 ? 1 : (drawings + 1) % display.iPersistence;
    display.m_iEnvCount2.compare_exchange_strong(drawings, next);
}

void TraceLayers::DrawMathTrace(const Canvas& canvas, std::optional<Point> pointer)
{
    const MathState& math = m_instrument.math;
    const auto source = [&](int channel) -> const Trace& {
        return m_mapper.ScreenTrace(std::clamp(channel, 0, kMaxChannels - 1));
    };
    const MathTrace trace = ComputeMath(m_instrument, source(math.iMathSrcA), source(math.iMathSrcB), pointer);
    for (const Polyline& piece : trace.pieces)
        DrawPoints(canvas, piece, palette::kRed, DrawsMathDots(m_instrument));
    if (canvas.medium != Medium::Screen)
        return;

    // While frames arrive, the measurements' own commits pace the readout.
    if (UpdateReadout(&ReadoutTexts::m_strMathText, trace.readout) && m_instrument.run.IsInStop())
        m_shell.Post(UM_COMMIT_MEASURE_TEXT);
    std::string& shown = m_instrument.measure.shown.m_strMathText;
    if (!trace.readout)
        shown.clear();
    else if (!shown.empty())
        DrawPointerMarker(canvas, trace.readout->marker);
}

void TraceLayers::DrawZoomTraces(const Canvas& canvas)
{
    constexpr int kHandleWidth = 4;
    const Rect& zoom = m_instrument.layout.m_rcZoomWave;
    const ZoomHandles handles = PlaceZoomHandles(m_instrument);
    const GridClip clip(canvas, zoom);

    const Colour shade = ZoomShade(canvas.medium);
    canvas.dc.Fill({zoom.left + 1, zoom.top + 1, std::max(handles.left, zoom.left + 1), zoom.bottom + 1}, shade);
    canvas.dc.Fill({std::min(handles.right + 1, zoom.right + 1), zoom.top + 1, zoom.right + 1, zoom.bottom + 1}, shade);

    m_mapper.ZoomSamplesToScreen(m_instrument);
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        ToPolyline(m_mapper.ZoomTrace(channel), ChannelRowScale(m_instrument, channel, zoom), m_points);
        canvas.Polyline(m_points, canvas.colours.channel[channel]);
    }
    DrawPackets(canvas, ZoomSampleWindow(m_instrument), true);

    DrawZoomHandle(canvas, {handles.left - kHandleWidth, zoom.top + 1, handles.left, zoom.bottom + 1});
    DrawZoomHandle(canvas, {handles.right + 1, zoom.top + 1, handles.right + 1 + kHandleWidth, zoom.bottom + 1});
}

void TraceLayers::DrawPackets(const Canvas& canvas, const SampleWindow& window, bool zoom) const
{
    DrawDecodeOverlay(canvas.dc, m_instrument, m_sources.decoder,
                      {window.first, window.startPs, ChannelViewPosition(m_instrument), zoom}, canvas.fonts.status,
                      canvas.medium == Medium::WhitePaper);
}

void TraceLayers::DrawPointerMarker(const Canvas& canvas, Point marker) const
{
    constexpr int kTickReach = 5;
    const Rect& grid = m_instrument.layout.m_rcWave;
    canvas.Line({marker.x, grid.top}, {marker.x, grid.bottom}, palette::kWhite);
    canvas.Line({marker.x - kTickReach, marker.y}, {marker.x + kTickReach + 1, marker.y}, palette::kWhite);
}

/// True when the text has changed. Committing it repaints, so it must not be asked for with every drawing.
bool TraceLayers::UpdateReadout(std::string ReadoutTexts::* readout, const std::optional<PointerReadout>& value)
{
    const std::string text = value ? value->text : "";
    bool changed = false;
    m_instrument.measure.computed.Update(
        [&](ReadoutTexts& texts) { changed = std::exchange(texts.*readout, text) != text; });
    return changed;
}

void TraceLayers::DrawFft(const Canvas& canvas, std::optional<Point> pointer)
{
    if (!m_instrument.spectrum.IsOn())
        return;
    if (m_spectrum.Update(m_instrument, m_sources.fft))
        RecalcViewWindow(m_instrument, m_shell);

    const GridClip clip(canvas, m_instrument.layout.m_rcWave);
    canvas.Polyline(m_spectrum.Points(m_instrument), palette::kRed);
    if (canvas.medium != Medium::Screen)
        return;

    const auto readout = pointer ? m_spectrum.ReadoutAt(m_instrument, pointer->x) : std::nullopt;
    if (readout)
        DrawPointerMarker(canvas, readout->marker);
    if (UpdateReadout(&ReadoutTexts::m_strFftText, readout))
        m_shell.Post(UM_COMMIT_MEASURE_TEXT);
}

void TraceLayers::DrawLoggerTraces(const Canvas& canvas)
{
    const int written = m_instrument.roll.m_iRollIndex;
    const GridClip clip(canvas, m_instrument.layout.m_rcWave);
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        if (!IsChannelShown(m_instrument, channel))
            continue;
        const int colour =
            m_instrument.math.iMath == MathFunction::Off ? canvas.colours.channel[channel] : palette::kRed;
        canvas.Polyline(m_roll.Map(m_instrument, m_sources.log, channel, written), colour);
    }
}

void TraceLayers::DrawRefWaveforms(const Canvas& canvas)
{
    const References& references = m_instrument.references;
    const PassFailState& passFail = m_instrument.passFail;
    const bool remeasure = m_sources.measurements.ListsChangedSinceMeasureRef();
    const GridClip clip(canvas, m_instrument.layout.m_rcWave);
    for (int slot = 0; slot < kRefSlotCount; ++slot)
    {
        const bool shownAsMask = passFail.m_fPassFailOn && slot == passFail.m_iPassFailRef;
        if (shownAsMask || !IsReferenceDrawable(m_instrument, slot))
            continue;

        const bool selected = references.m_iRefState[slot] == RefState::Selected;
        canvas.Polyline(ReferencePoints(m_instrument, slot), selected ? palette::kWhite : palette::kGrey);
        if (slot == references.FirstSelected())
        {
            for (const ScreenText& text : PlaceReferenceScales(m_instrument, references.slots[slot]))
                canvas.DrawSwapText(text, canvas.fonts.status);
        }
        if (remeasure)
            m_sources.measurements.MeasureRef(slot);
    }
}

bool TraceLayers::BuildPassFailMask(int slot)
{
    const std::optional<PassFailColumnLimits> limits = ComputePassFailMask(m_instrument, slot);
    if (!limits)
        return false;
    m_maskOutlines = MaskOutlines(*limits);
    m_sources.passFail.SetLimits(*limits);
    return true;
}

} // namespace kiv
