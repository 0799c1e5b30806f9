#include "display/grid_layer.h"

#include "display/core/row_scale.h"

namespace kiv
{
namespace
{

constexpr int kTicksPerDivision = 5;
constexpr int kTickLength = 4;
constexpr int kCentreTickReach = 2;

int ColumnAt(const Rect& grid, int numerator, int denominator)
{
    return grid.left + ColumnsOf(grid) * numerator / denominator;
}

int RowAt(const Rect& grid, int numerator, int denominator)
{
    return grid.top + RowsOf(grid) * numerator / denominator;
}

/// The lines run through the left and top edge and just outside the right and bottom one.
void DrawFrame(const Canvas& canvas, const Rect& area, bool dotted = false)
{
    const Point corners[] = {
        area.TopLeft(), {area.right + 1, area.top}, {area.right + 1, area.bottom + 1}, {area.left, area.bottom + 1}};
    Point previous = corners[3];
    for (const Point corner : corners)
        canvas.Line(std::exchange(previous, corner), corner, palette::kGrey, dotted);
}

void DrawDivisions(const Canvas& canvas, const Rect& grid, bool dotted)
{
    for (int division = 1; division < kDivisionsDown; ++division)
    {
        const int y = RowAt(grid, division, kDivisionsDown);
        canvas.Line({grid.left, y}, {grid.right, y}, palette::kGrey, dotted);
    }
    for (int division = 1; division < kDivisionsAcross; ++division)
    {
        const int x = ColumnAt(grid, division, kDivisionsAcross);
        canvas.Line({x, grid.top}, {x, grid.bottom}, palette::kGrey, dotted);
    }
}

/// Along the frame and the two centre lines.
void DrawTicks(const Canvas& canvas, const Rect& grid)
{
    const Point centre{ColumnAt(grid, 1, 2), RowAt(grid, 1, 2)};
    for (int tick = 1; tick < kDivisionsDown * kTicksPerDivision; ++tick)
    {
        const int y = RowAt(grid, tick, kDivisionsDown * kTicksPerDivision);
        canvas.Line({grid.left, y}, {grid.left + kTickLength, y}, palette::kGrey);
        canvas.Line({grid.right, y}, {grid.right - kTickLength, y}, palette::kGrey);
        canvas.Line({centre.x - kCentreTickReach, y}, {centre.x + kCentreTickReach + 1, y}, palette::kGrey);
    }
    for (int tick = 1; tick < kDivisionsAcross * kTicksPerDivision; ++tick)
    {
        const int x = ColumnAt(grid, tick, kDivisionsAcross * kTicksPerDivision);
        canvas.Line({x, grid.top}, {x, grid.top + kTickLength}, palette::kGrey);
        canvas.Line({x, grid.bottom}, {x, grid.bottom - kTickLength}, palette::kGrey);
        canvas.Line({x, centre.y - kCentreTickReach}, {x, centre.y + kCentreTickReach + 1}, palette::kGrey);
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
    DrawFrame(canvas, layout.m_rcWave, type == GridType::Dotted);
    if (type != GridType::None)
        DrawDivisions(canvas, layout.m_rcWave, type == GridType::Dotted);
    DrawTicks(canvas, layout.m_rcWave);
    if (instrument.view.m_fZoom)
        DrawFrame(canvas, layout.m_rcZoomWave);
    DrawPanelFrame(canvas, layout);
}

} // namespace kiv
