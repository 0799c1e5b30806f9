#include "display/drawing_tools.h"

#include "base/text.h"

#include <algorithm>
#include <string_view>

namespace kiv
{
namespace
{

constexpr int kSmallestFont = 3;

constexpr int PointsToPixels(int tenths)
{
    return tenths * 96 / 720;
}

bool IsInstalled(win::Dc dc, std::string_view face)
{
    const win::Font font = win::MakeFont(face, 0);
    const win::Selected selected(dc, font);
    wchar_t chosen[LF_FACESIZE]{};
    GetTextFaceW(dc, LF_FACESIZE, chosen);
    return EqualsNoCase(win::FromWide(chosen), face);
}

/// Arial Narrow does not come with every Windows; the second face has the same widths.
std::string_view NarrowFace(win::Dc dc)
{
    for (const std::string_view face : {"Arial Narrow", "Liberation Sans Narrow"})
    {
        if (IsInstalled(dc, face))
            return face;
    }
    return "Arial";
}

/// The largest character height up to `tallest` at which `sample` is narrower than `width`.
int FittingHeight(win::Dc dc, std::string_view face, int tallest, std::string_view sample, int width)
{
    int height = tallest;
    for (; height > kSmallestFont; --height)
    {
        const win::Font font = win::MakeFont(face, -height);
        const win::Selected selected(dc, font);
        if (dc.TextSize(sample).cx < width)
            break;
    }
    return height;
}

int AverageCharacterWidth(win::Dc dc, HFONT font)
{
    const win::Selected selected(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmAveCharWidth;
}

} // namespace

ColourTable::ColourTable()
{
    for (int entry = 0; entry < palette::kSize; ++entry)
    {
        const Colour colour = palette::kColours[entry];
        m_pen[entry] = win::MakePen(colour, 1, palette::IsDotted(entry) ? PS_DOT : PS_SOLID);
        m_dottedPen[entry] = win::MakePen(colour, 1, PS_DOT);
        m_brush[entry] = win::MakeBrush(colour);
    }
}

ScreenFonts ScreenFonts::FitTo(const Layout& layout, win::Dc dc)
{
    const std::string_view face = NarrowFace(dc);
    const int size = layout.iWinSize;
    ScreenFonts fonts;
    fonts.status =
        win::MakeFont(face, -FittingHeight(dc, face, PointsToPixels(20 * size), "CH2  200mV", layout.Columns() / 7));
    fonts.readout = win::MakeFont("Courier New", -layout.m_iFontHeight[size] * 90 / 96);

    const int panelWidth = layout.m_rcScope.right - layout.m_rcWave.right - 3 * size;
    const int height = FittingHeight(dc, face, PointsToPixels(24 * size), "CH2 +Overshoot", panelWidth);
    fonts.panel[0] = win::MakeFont(face, -height);
    const int naturalWidth = AverageCharacterWidth(dc, fonts.panel[0]);
    for (int step = 1; step < std::ssize(fonts.panel); ++step)
        fonts.panel[step] = win::MakeFont(face, -height, FW_NORMAL, std::max(naturalWidth - step, 1));
    return fonts;
}

} // namespace kiv
