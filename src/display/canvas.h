// What a layer of the screen draws on: a device context in the main window's client coordinates, with the tools and
// colours that suit the medium.
#pragma once

#include "display/core/screen_items.h"
#include "display/drawing_tools.h"
#include "win/gdi.h"

#include <span>
#include <string_view>

namespace kiv
{

enum class Medium
{
    Screen,     ///< The window's own picture. Only here do persistence and the pointer play a part.
    BlackPaper, ///< A print or an exported image that looks like the screen.
    WhitePaper,
};

/// Colours are entries of the colour table. It leaves the context as it found it when it ends.
class Canvas
{
public:
    Canvas(win::Dc target, Medium targetMedium, const ColourTable& table, const ScreenFonts& screenFonts,
           const TraceColours& traceColours);

    /// White would vanish on white paper.
    int Ink(int colour) const
    {
        return medium == Medium::WhitePaper && colour == palette::kWhite ? palette::kBlack : colour;
    }

    void Line(Point from, Point to, int colour, bool dotted = false) const;
    void Polyline(std::span<const Point> points, int colour) const;
    void Dots(std::span<const Point> points, int colour) const;
    void Polygon(std::span<const Point> corners, int fill, int rim) const;
    void RoundedBox(const Rect& area, int radius, int colour) const;
    void Fill(const Rect& area, int colour) const { dc.Fill(area, m_table.Brush(colour)); }

    /// `format` is a set of DT_ flags.
    void Text(const Rect& area, std::string_view text, HFONT font, Colour colour, UINT format) const;
    /// Exchanges white and black on white paper.
    void DrawSwapText(const ScreenText& text, HFONT font) const;
    Size TextSize(std::string_view text, HFONT font) const;

    const win::Dc dc;
    const Medium medium;
    const ScreenFonts& fonts;
    const TraceColours colours;

private:
    const ColourTable& m_table;
    const win::SavedDc m_saved;
};

/// Keeps drawing within a grid, both edges included, for the scope. It narrows whatever clip the caller has set.
class GridClip
{
public:
    GridClip(const Canvas& canvas, const Rect& grid) : m_saved(canvas.dc)
    {
        canvas.dc.Clip({grid.left, grid.top, grid.right + 1, grid.bottom + 1});
    }

private:
    const win::SavedDc m_saved;
};

} // namespace kiv
