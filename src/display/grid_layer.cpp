#include "display/grid_layer.h"

#include "display/core/row_scale.h"

#include <vector>

namespace kiv
{
namespace
{

constexpr int kSolid = 1;
constexpr int kFrameDotPitch = 2;
constexpr int kTicksPerDivision = 5;
constexpr int kLongestTick = 4;

/// Ten dots to a division, or five where ten would run together.
constexpr int DivisionDotPitch(int winSize)
{
    return winSize < 4 ? 2 * winSize : winSize;
}

int ColumnAt(const Rect& grid, int numerator, int denominator)
{
    return grid.left + ColumnsOf(grid) * numerator / denominator;
}

int RowAt(const Rect& grid, int numerator, int denominator)
{
    return grid.top + RowsOf(grid) * numerator / denominator;
}

/// A level or upright line with both its ends. Dotted, it has a single pixel every `dotPitch`, which stays behind the
/// traces as the dashes of a dotted pen would not.
void DrawRule(const Canvas& canvas, Point from, Point to, int dotPitch = kSolid)
{
    if (dotPitch == kSolid)
    {
        canvas.Fill({from.x, from.y, to.x + 1, to.y + 1}, palette::kGrey);
        return;
    }
    const Point step = from.y == to.y ? Point{dotPitch, 0} : Point{0, dotPitch};
    std::vector<Point> dots;
    for (Point dot = from; dot.x <= to.x && dot.y <= to.y; dot = dot + step)
        dots.push_back(dot);
    canvas.Dots(dots, palette::kGrey);
}

/// The lines run through the left and top edge and just outside the right and bottom one.
void DrawFrame(const Canvas& canvas, const Rect& area, int dotPitch = kSolid)
{
    const Point corner{area.right + 1, area.bottom + 1};
    for (const int y : {area.top, corner.y})
        DrawRule(canvas, {area.left, y}, {corner.x, y}, dotPitch);
    for (const int x : {area.left, corner.x})
        DrawRule(canvas, {x, area.top}, {x, corner.y}, dotPitch);
}

void DrawDivisions(const Canvas& canvas, const Rect& grid, int dotPitch)
{
    for (int division = 1; division < kDivisionsDown; ++division)
    {
        const int y = RowAt(grid, division, kDivisionsDown);
        DrawRule(canvas, {grid.left, y}, {grid.right, y}, dotPitch);
    }
    for (int division = 1; division < kDivisionsAcross; ++division)
    {
        const int x = ColumnAt(grid, division, kDivisionsAcross);
        DrawRule(canvas, {x, grid.top}, {x, grid.bottom}, dotPitch);
    }
}

/// Along the frame and the two centre lines.
void DrawTicks(const Canvas& canvas, const Rect& grid, int length)
{
    const int reach = length / 2;
    const Point centre{ColumnAt(grid, 1, 2), RowAt(grid, 1, 2)};
    for (int tick = 1; tick < kDivisionsDown * kTicksPerDivision; ++tick)
    {
        const int y = RowAt(grid, tick, kDivisionsDown * kTicksPerDivision);
        canvas.Line({grid.left, y}, {grid.left + length, y}, palette::kGrey);
        canvas.Line({grid.right, y}, {grid.right - length, y}, palette::kGrey);
        canvas.Line({centre.x - reach, y}, {centre.x + reach + 1, y}, palette::kGrey);
    }
    for (int tick = 1; tick < kDivisionsAcross * kTicksPerDivision; ++tick)
    {
        const int x = ColumnAt(grid, tick, kDivisionsAcross * kTicksPerDivision);
        canvas.Line({x, grid.top}, {x, grid.top + length}, palette::kGrey);
        canvas.Line({x, grid.bottom}, {x, grid.bottom - length}, palette::kGrey);
        canvas.Line({x, centre.y - reach}, {x, centre.y + reach + 1}, palette::kGrey);
    }
}

void DrawPanelFrame(const Canvas& canvas, const Layout& layout)
{
    const Rect& panel = layout.m_rcPanel;
    const Rect frame{panel.left - 1, panel.top, panel.right - 1, panel.bottom};
    DrawFrame(canvas, frame);
    for (int item = 1; item < kPanelItemCount; ++item)
    {
        const int y = panel.top + panel.Height() * item / kPanelItemCount;
        canvas.Line({frame.left, y}, {frame.right + 1, y}, palette::kGrey);
    }
}

} // namespace

void DrawGrid(const Canvas& canvas, const Instrument& instrument)
{
    const Layout& layout = instrument.layout;
    const GridType type = instrument.display.iGridType;
    DrawFrame(canvas, layout.m_rcWave, type == GridType::Dotted ? kFrameDotPitch : kSolid);
    if (type != GridType::None)
        DrawDivisions(canvas, layout.m_rcWave, type == GridType::Dotted ? DivisionDotPitch(layout.iWinSize) : kSolid);
    DrawTicks(canvas, layout.m_rcWave, std::min(layout.iWinSize, kLongestTick));
    if (instrument.view.m_fZoom)
        DrawFrame(canvas, layout.m_rcZoomWave);
    DrawPanelFrame(canvas, layout);
}

} // namespace kiv
