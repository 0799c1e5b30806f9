// The pens, brushes and fonts with which the screen is drawn.
#pragma once

#include "display/core/palette.h"
#include "instrument/screen_layout.h"
#include "win/gdi.h"

#include <array>

namespace kiv
{

/// A pen and a brush for each entry of the colour table.
class ColourTable
{
public:
    ColourTable();

    HPEN Pen(int entry) const { return m_pen[palette::Checked(entry)]; }
    HPEN DottedPen(int entry) const { return m_dottedPen[palette::Checked(entry)]; }
    HBRUSH Brush(int entry) const { return m_brush[palette::Checked(entry)]; }

private:
    std::array<win::Pen, palette::kSize> m_pen;
    std::array<win::Pen, palette::kSize> m_dottedPen;
    std::array<win::Brush, palette::kSize> m_brush;
};

/// Sized in pixels, so that the texts keep their place on the skin whatever the monitor's resolution.
struct ScreenFonts
{
    /// The largest fonts whose longest usual texts fit the layout. `dc` serves to measure them.
    static ScreenFonts FitTo(const Layout& layout, win::Dc dc);

    win::Font status;
    /// The side panel's font, then ever narrower ones for texts that are too wide for a cell.
    std::array<win::Font, 4> panel;
    /// Bold, since dark letters on a bright box look thinner than they are.
    win::Font value;
    /// Of fixed pitch, so that changing readings stand still.
    win::Font readout;
};

} // namespace kiv
