#include "display/marker_layers.h"

#include "display/core/markers.h"

#include <ranges>

namespace kiv
{
namespace
{

void DrawHandle(const Canvas& canvas, const Handle& handle)
{
    if (handle.triangle)
        canvas.Polygon(*handle.triangle, handle.colour, handle.darkRim ? palette::kBlack : handle.colour);
    canvas.Line(handle.line.from, handle.line.to, handle.colour, handle.dotted);
}

/// Returns the area of the first handle, the only one that can be grabbed.
Rect DrawMarker(const Canvas& canvas, const std::vector<Handle>& handles)
{
    for (const Handle& handle : handles)
        DrawHandle(canvas, handle);
    return handles.empty() ? Rect{} : handles.front().area;
}

void DrawCursorPair(const Canvas& canvas, const std::vector<Handle>& lines, std::array<Rect, 2>& hits)
{
    for (const Handle& line : lines | std::views::reverse)
        DrawHandle(canvas, line);
    std::ranges::transform(lines, hits.begin(), &Handle::area);
}

void DrawTrigLevelMarkerA(const Canvas& canvas, const Instrument& instrument, HitAreas& hits)
{
    hits.levelAMarker = DrawMarker(canvas, PlaceLevelMarker(instrument, canvas.colours, TriggerLevel::A));
}

void DrawTrigLevelMarkerB(const Canvas& canvas, const Instrument& instrument, HitAreas& hits)
{
    hits.levelBMarker = DrawMarker(canvas, PlaceLevelMarker(instrument, canvas.colours, TriggerLevel::B));
}

void DrawTrigPosMarker(const Canvas& canvas, const Instrument& instrument, HitAreas& hits)
{
    hits.triggerPositionMarker = DrawMarker(canvas, PlaceTriggerPosition(instrument));
}

} // namespace

void DrawOffsetMarkers(const Canvas& canvas, const Instrument& instrument, HitAreas& hits)
{
    for (const OffsetMarker& marker : PlaceOffsetMarkers(instrument, canvas.colours, hits))
    {
        const bool outlined = marker.outlinedOnPaper && canvas.medium == Medium::WhitePaper;
        canvas.Polygon(marker.outline, marker.colour, outlined ? palette::kBlack : marker.colour);
        // The label is centred on the tag without its tip.
        const Rect body = marker.area.Moved(-marker.area.Height() / 6, 1);
        canvas.Text(body, marker.label, canvas.fonts.status, marker.colour == palette::kBlack ? kWhite : kBlack,
                    DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOCLIP);
    }
}

void DrawCursorsA(const Canvas& canvas, const Instrument& instrument, HitAreas& hits)
{
    DrawCursorPair(canvas, PlaceTimeCursors(instrument, canvas.colours), hits.timeCursor);
}

void DrawCursorsB(const Canvas& canvas, const Instrument& instrument, HitAreas& hits)
{
    DrawCursorPair(canvas, PlaceVoltCursors(instrument, canvas.colours), hits.voltCursor);
}

void DrawTriggerMarkers(const Canvas& canvas, const Instrument& instrument, HitAreas& hits)
{
    DrawTrigLevelMarkerA(canvas, instrument, hits);
    DrawTrigLevelMarkerB(canvas, instrument, hits);
    DrawTrigPosMarker(canvas, instrument, hits);
}

} // namespace kiv
