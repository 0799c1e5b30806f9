#include "display/screen.h"

#include "display/core/controls.h"
#include "display/core/status_texts.h"
#include "display/grid_layer.h"
#include "display/key_layers.h"
#include "display/marker_layers.h"
#include "display/text_layers.h"
#include "hwapi/hardware_calls.h"
#include "instrument/layout.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"
#include "win/system.h"

#include <mutex>

namespace kiv
{
namespace
{

std::optional<Point> PointerOverGrid(win::WindowRef window, const Layout& layout)
{
    const Point pointer = window.ToClient(win::PointerPosition());
    return layout.m_rcWave.Contains(pointer) ? std::optional(pointer) : std::nullopt;
}

void DrawCentredIcon(win::Dc dc, win::WindowRef window)
{
    window.Send(WM_ICONERASEBKGND, HDC{dc});
    const Point centre = window.ClientRect().Centre();
    DrawIcon(dc, centre.x - GetSystemMetrics(SM_CXICON) / 2, centre.y - GetSystemMetrics(SM_CYICON) / 2,
             reinterpret_cast<HICON>(window.Send(WM_GETICON, ICON_BIG)));
}

bool IsDragging(const Instrument& instrument, DragMode cursorPair)
{
    const int line = instrument.pointer.m_iDragMode.load() - cursorPair;
    return line == 0 || line == 1;
}

void TakeWindowSizesFromSkins(Layout& layout)
{
    for (int size = kMinWinSize; size <= kMaxWinSize; ++size)
    {
        layout.m_iScaleWidth[size] = SkinLayoutFor(size).size.cx;
        layout.m_iScaleHeight[size] = SkinLayoutFor(size).size.cy;
    }
    layout.m_rcWindow =
        Rect::At({}, {layout.m_iScaleWidth[layout.iWinSize] - 1, layout.m_iScaleHeight[layout.iWinSize] - 1});
}

} // namespace

Screen::Screen(Instrument& instrument, Shell& shell, HardwareLibrary& hardware, const TraceSources& sources)
    : m_instrument(instrument), m_shell(shell), m_hardware(hardware), m_log(sources.log),
      m_traces(instrument, shell, sources)
{
}

bool Screen::CreateResources()
{
    const Surfaces& surfaces = m_surfaces.emplace(SkinLayoutFor(kMaxWinSize).size);
    if (!surfaces.m_pComposeDC.IsValid() || !surfaces.m_pSkinDC.IsValid() || !surfaces.m_pTraceDC.IsValid())
        return false;
    TakeWindowSizesFromSkins(m_instrument.layout);
    ApplyLayout();
    return true;
}

void Screen::ApplyLayout()
{
    // The capture thread reads the layout and moves the thumb under this lock.
    const std::lock_guard lock(m_instrument.m_hDrawSem);
    m_fonts = ScreenFonts::FitTo(m_instrument.layout, m_surfaces->m_pComposeDC);
    LayoutControls(m_instrument);
    m_instrument.spectrum.ResetView();
    m_instrument.view.m_iFftBarLeft = m_instrument.layout.m_rcHorzBar.left;
    RecalcViewWindow(m_instrument, m_shell);
    m_instrument.display.m_iEnvCount2 = 0;
}

void Screen::FitWindow(win::WindowRef window)
{
    {
        const std::lock_guard lock(m_instrument.m_hDrawSem);
        ComputeLayout(m_instrument.layout, m_instrument.view.m_fZoom);
    }
    RECT frame = win::ToNative(Rect::At({}, SkinLayoutFor(m_instrument.layout.iWinSize).size));
    AdjustWindowRect(&frame, window.Style(), FALSE);
    window.Resize(win::FromNative(frame).Extent());
    OnSize(window);
}

void Screen::OnSize(win::WindowRef window)
{
    const Layout& layout = m_instrument.layout;
    if (std::exchange(m_appliedSize, layout.iWinSize) == layout.iWinSize)
        return;

    ApplyLayout();
    m_shape.ApplyTo(window, layout.iWinSize);
    SendValue(m_hardware, SettingCode::ScreenWidth, layout.Columns());
    SendValue(m_hardware, SettingCode::ScreenHeight, layout.Rows());
    m_shell.SendProgress(ProgressOp::Move);
    window.Invalidate(false);
}

HBRUSH Screen::OnCtlColor(UINT message) const
{
    return message == WM_CTLCOLORSCROLLBAR ? m_colourTable.Brush(palette::kScrollBar)
                                           : static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

void Screen::OnPaint(win::WindowRef window)
{
    const win::PaintDc dc(window);
    // A paint may be asked for after another one has already drawn everything, which Wine does when a thread
    // invalidates and updates the window while it is painting by itself. Nothing is left to draw then.
    if (dc.DirtyArea().IsEmpty())
        return;
    if (IsIconic(window))
        return DrawCentredIcon(dc, window);
    if (m_instrument.pointer.m_fRegionSelect)
        return;

    // The picture stands still under the resize frame, which painting over would leave half erased.
    const bool gripHeld = m_instrument.pointer.m_iDragMode == DragMode::SizeGrip;
    m_shape.DrawResizeFrame(window, m_instrument.layout, gripHeld);
    if (gripHeld)
        return;

    // A print job dispatches messages while it renders; the window then keeps its last picture.
    if (m_instrument.display.printing)
        dc.Copy(dc.DirtyArea(), BackBuffer(), dc.DirtyArea().TopLeft());
    else
        DrawScreen(dc, PointerOverGrid(window, m_instrument.layout));
}

Canvas Screen::ScreenCanvas(win::Dc surface) const
{
    return {surface, Medium::Screen, m_colourTable, m_fonts, TraceColours::Of(m_instrument)};
}

void Screen::DrawScreen(win::Dc target, std::optional<Point> pointer)
{
    const Layout& layout = m_instrument.layout;
    const SkinImages& images = m_skin.LoadButtonImages(layout.iWinSize);
    const Rect whole = Rect::At({}, SkinLayoutFor(layout.iWinSize).size);
    DrawSkinBackground(images);

    const Canvas canvas = ScreenCanvas(m_surfaces->m_pComposeDC);
    canvas.dc.Copy(whole, m_surfaces->m_pSkinDC);
    DrawPressedControl(canvas.dc, m_instrument, images);
    {
        const std::lock_guard lock(m_instrument.m_hDrawSem);
        HitAreas hits;
        DrawScope(canvas, pointer, hits);
        m_instrument.hitAreas = hits;
        DrawTimeBarThumb(canvas.dc, m_instrument, images);
    }
    DrawChannelButtons(canvas.dc, m_instrument, images);
    DrawFunctionButtons(canvas.dc, m_instrument, images);
    DrawAutoSetKey(canvas.dc, m_instrument, images);
    target.Copy(whole, canvas.dc);
}

/// Only when something on it has changed.
void Screen::DrawSkinBackground(const SkinImages& images)
{
    const Background wanted{m_instrument.layout.m_rcWave, m_instrument.display.iGridType};
    if (!m_instrument.display.skinChanged.exchange(false) && m_background == wanted)
        return;
    m_background = wanted;

    const Canvas canvas = ScreenCanvas(m_surfaces->m_pSkinDC);
    images.background.Draw(canvas.dc, {});
    images.logo.Draw(canvas.dc, {});
    DrawGrid(canvas, m_instrument);
}

void Screen::DrawScope(const Canvas& canvas, std::optional<Point> pointer, HitAreas& hits)
{
    DrawStatusBar(canvas, m_instrument, m_skin, hits);
    if (!m_instrument.run.progressShown)
        DrawInfoText(canvas, m_instrument, hits);
    DrawOffsetMarkers(canvas, m_instrument, hits);

    // A dragged cursor pair lies under the traces, so that it can be set on them exactly.
    const bool draggingA = IsDragging(m_instrument, DragMode::TimeCursor);
    const bool draggingB = IsDragging(m_instrument, DragMode::VoltCursor);
    if (draggingA)
        DrawCursorsA(canvas, m_instrument, hits);
    if (draggingB)
        DrawCursorsB(canvas, m_instrument, hits);

    const bool autoSetting = m_instrument.autoSet.m_fAutoSetRunning;
    if (m_instrument.calibration.m_fCalibRunning && !autoSetting)
    {
        DrawMessageBox(canvas, m_instrument);
        return;
    }
    if (m_instrument.frame.m_fNewData)
    {
        DrawWaveforms(canvas, pointer);
        DrawAnnotations(canvas);
    }
    if (m_instrument.cursors.ShowsTimePair() && !draggingA)
        DrawCursorsA(canvas, m_instrument, hits);
    if (m_instrument.cursors.ShowsVoltPair() && !draggingB)
        DrawCursorsB(canvas, m_instrument, hits);
    DrawTimeScale(canvas, m_instrument, IsLogShown(m_instrument, m_log));
    DrawTriggerMarkers(canvas, m_instrument, hits);
    if (autoSetting)
        DrawAutoSetBox(canvas, m_instrument.layout);
}

void Screen::DrawWaveforms(const Canvas& canvas, std::optional<Point> pointer)
{
    if (m_instrument.roll.m_fRollMode)
    {
        m_traces.DrawLoggerTraces(canvas);
        return;
    }
    const Canvas afterglow = ScreenCanvas(m_surfaces->m_pTraceDC);
    m_traces.DrawTraces(canvas, pointer, canvas.medium == Medium::Screen ? &afterglow : nullptr);
    m_traces.DrawFft(canvas, pointer);
}

void Screen::DrawAnnotations(const Canvas& canvas)
{
    m_traces.DrawRefWaveforms(canvas);
    DrawMeasureReadouts(canvas, m_instrument);
    DrawLoggerMark(canvas);
    DrawLabelNames(canvas, m_instrument);
}

/// On the screen it is on for three paints out of four.
void Screen::DrawLoggerMark(const Canvas& canvas)
{
    constexpr unsigned kBlinkPeriod = 4;
    if (!m_instrument.logger.m_fLoggerMode)
        return;
    if (canvas.medium != Medium::Screen || ++m_blinkCount % kBlinkPeriod != 0)
        canvas.DrawSwapText(PlaceLoggerMark(m_instrument.layout), m_fonts.status);
}

void Screen::RenderScreen(HDC dc, bool invert, bool smart)
{
    const std::lock_guard lock(m_instrument.m_hDrawSem);
    const TraceColours colours = TraceColours::Of(m_instrument);
    const Canvas canvas(dc, invert ? Medium::WhitePaper : Medium::BlackPaper, m_colourTable, m_fonts,
                        smart ? colours.Simplified() : colours);
    const Rect& scope = m_instrument.layout.m_rcScope;
    if (!invert)
        canvas.Fill({scope.left, scope.top, scope.right + 1, scope.bottom + 1}, palette::kBlack);

    // The pointer cannot hit anything on paper.
    HitAreas hits;
    // Unlike the screen, paper has the grid over the traces, so that dense traces cannot hide the divisions.
    DrawWaveforms(canvas, std::nullopt);
    DrawGrid(canvas, m_instrument);
    DrawStatusBar(canvas, m_instrument, m_skin, hits);
    DrawOffsetMarkers(canvas, m_instrument, hits);
    DrawAnnotations(canvas);
    DrawTimeScale(canvas, m_instrument, IsLogShown(m_instrument, m_log));
    if (m_instrument.cursors.ShowsTimePair())
        DrawCursorsA(canvas, m_instrument, hits);
    if (m_instrument.cursors.ShowsVoltPair())
        DrawCursorsB(canvas, m_instrument, hits);
    // A recording has no trigger, so paper shows none of its markers.
    if (!m_instrument.roll.m_fRollMode)
        DrawTriggerMarkers(canvas, m_instrument, hits);
}

} // namespace kiv
