#include "display/window_shape.h"

#include "display/core/outline.h"
#include "display/skin.h"
#include "instrument/layout.h"
#include "win/system.h"

#include <vector>

namespace kiv
{
namespace
{

win::Region TraceRegion(int winSize)
{
    const CGdiPlusBitmapResource picture = LoadOutline(winSize);
    std::vector<POINT> corners;
    for (const Point corner : TraceBitmapOutline(picture.Pixels(), picture.GetSize()))
        corners.push_back(win::ToNative(corner));
    if (corners.empty())
        return {};
    return win::Region(CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()), ALTERNATE));
}

} // namespace

int SizeChosenByGrip(win::WindowRef window, const Layout& layout, Point screenPoint)
{
    const Point origin = window.ToScreen({});
    Rect dragged{origin.x, origin.y, screenPoint.x, screenPoint.y};
    return AdjustRectForHandle(layout, SizingEdge::BottomRight, dragged);
}

win::Region WindowShape::RegionAt(int winSize, Point origin)
{
    win::Region& traced = m_rgnScale[winSize];
    if (!traced)
        traced = TraceRegion(winSize);
    if (!traced)
        return {};
    win::Region copy = win::MakeRegion({});
    CombineRgn(copy, traced, nullptr, RGN_COPY);
    OffsetRgn(copy, origin.x, origin.y);
    return copy;
}

void WindowShape::ApplyTo(win::WindowRef window, int winSize)
{
    win::Region region = RegionAt(winSize, window.ToScreen({}) - window.ScreenRect().TopLeft());
    if (SetWindowRgn(window, region, TRUE))
        static_cast<void>(region.Release()); // the system owns it now
}

void WindowShape::DrawResizeFrame(win::WindowRef window, const Layout& layout, bool gripHeld)
{
    std::optional<Frame> wanted;
    if (gripHeld)
        wanted = Frame{SizeChosenByGrip(window, layout, win::PointerPosition()), window.ToScreen({})};
    if (wanted == m_shownFrame)
        return;
    for (const std::optional<Frame>& frame : {m_shownFrame, wanted})
    {
        if (frame)
            Invert(*frame);
    }
    m_shownFrame = wanted;
}

void WindowShape::Invert(const Frame& frame)
{
    constexpr int kThickness = 2;
    const win::ClientDc screen(nullptr);
    const win::SavedDc saved(screen);
    SetROP2(screen, R2_XORPEN);
    FrameRgn(screen, RegionAt(frame.winSize, frame.origin), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
             kThickness, kThickness);
}

} // namespace kiv
