#include "display/canvas.h"

#include <vector>

namespace kiv
{
namespace
{

UINT FormatOf(Anchor anchor)
{
    switch (anchor)
    {
    case Anchor::Top:
        return DT_CENTER;
    case Anchor::TopRight:
        return DT_RIGHT;
    case Anchor::Left:
        return DT_SINGLELINE | DT_VCENTER;
    case Anchor::Centre:
        return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    case Anchor::BottomLeft:
        return DT_SINGLELINE | DT_BOTTOM;
    case Anchor::TopLeft:
        break;
    }
    return DT_LEFT;
}

} // namespace

Canvas::Canvas(win::Dc target, Medium targetMedium, const ColourTable& table, const ScreenFonts& screenFonts,
               const TraceColours& traceColours)
    : dc(target), medium(targetMedium), fonts(screenFonts), colours(traceColours), m_table(table), m_saved(target)
{
    SetROP2(dc, R2_COPYPEN);
    SetBkMode(dc, TRANSPARENT);
}

void Canvas::Line(Point from, Point to, int colour, bool dotted) const
{
    SelectObject(dc, dotted ? m_table.DottedPen(Ink(colour)) : m_table.Pen(Ink(colour)));
    dc.Line(from, to);
}

void Canvas::Polyline(std::span<const Point> points, int colour) const
{
    SelectObject(dc, m_table.Pen(Ink(colour)));
    dc.Polyline(points);
}

void Canvas::Dots(std::span<const Point> points, int colour) const
{
    const int ink = Ink(colour);
    if (medium == Medium::Screen && !palette::IsDotted(ink))
    {
        // On the screen a dot is a line of one pixel, and all of a trace's dots go in one call.
        std::vector<POINT> ends;
        ends.reserve(2 * points.size());
        for (const Point point : points)
        {
            ends.push_back({point.x, point.y});
            ends.push_back({point.x + 1, point.y});
        }
        const std::vector<DWORD> counts(points.size(), 2);
        SelectObject(dc, m_table.Pen(ink));
        PolyPolyline(dc, ends.data(), counts.data(), static_cast<DWORD>(counts.size()));
        return;
    }
    // Unlike SetPixel, a square of one unit grows with the scale of a printer.
    SelectObject(dc, m_table.Brush(ink));
    for (const Point point : points)
        PatBlt(dc, point.x, point.y, 1, 1, PATCOPY);
}

void Canvas::Polygon(std::span<const Point> corners, int fill, int rim) const
{
    SelectObject(dc, m_table.Brush(fill));
    SelectObject(dc, m_table.Pen(Ink(rim)));
    dc.Polygon(corners);
}

void Canvas::RoundedBox(const Rect& area, int radius, int colour) const
{
    SelectObject(dc, m_table.Brush(colour));
    SelectObject(dc, m_table.Pen(colour));
    RoundRect(dc, area.left, area.top, area.right, area.bottom, 2 * radius, 2 * radius);
}

void Canvas::Text(const Rect& area, std::string_view text, HFONT font, Colour colour, UINT format) const
{
    SelectObject(dc, font);
    dc.UseTextColour(colour);
    dc.Text(area, text, format);
}

void Canvas::DrawSwapText(const ScreenText& text, HFONT font) const
{
    const Colour colour = palette::ColourOf(text.colour);
    Text(text.area, text.text, font, medium == Medium::WhitePaper ? palette::Swapped(colour) : colour,
         FormatOf(text.anchor) | DT_NOCLIP);
}

Size Canvas::TextSize(std::string_view text, HFONT font) const
{
    SelectObject(dc, font);
    return dc.TextSize(text);
}

} // namespace kiv
