#include "display/drawing_tools.h"

#include "base/text.h"

#include <algorithm>
#include <string_view>

namespace kiv
{
namespace
{

/// Below this height no text can be read, so it is better that a long one runs over.
constexpr int kSmallestFont = 7;
constexpr int kSmallestBoldFont = 10;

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

/// The first that is installed, or else the last.
std::string_view ChooseFace(win::Dc dc, std::initializer_list<std::string_view> faces)
{
    return *std::find_if(faces.begin(), faces.end() - 1, [&](std::string_view face) { return IsInstalled(dc, face); });
}

/// The largest character height up to `tallest` at which `sample` is narrower than `width`.
int FittingHeight(win::Dc dc, std::string_view face, int tallest, std::string_view sample, int width)
{
    int height = std::max(tallest, kSmallestFont);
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

/// Unlike PS_DOT, it stays dotted when a printer's scale makes it wider than a pixel.
win::Pen MakeDottedPen(Colour colour)
{
    constexpr DWORD kDashAndGap[] = {3, 3};
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return win::Pen(
        ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 1, &brush, std::size(kDashAndGap), kDashAndGap));
}

} // namespace

ColourTable::ColourTable()
{
    for (int entry = 0; entry < palette::kSize; ++entry)
    {
        const Colour colour = palette::kColours[entry];
        m_pen[entry] = win::MakePen(colour, 1, palette::IsDotted(entry) ? PS_DOT : PS_SOLID);
        m_dottedPen[entry] = MakeDottedPen(colour);
        m_brush[entry] = win::MakeBrush(colour);
    }
}

ScreenFonts ScreenFonts::FitTo(const Layout& layout, win::Dc dc)
{
    // Not every system has the usual faces; the Liberation ones have the same widths.
    const std::string_view face = ChooseFace(dc, {"Arial Narrow", "Liberation Sans Narrow", "Arial"});
    const std::string_view fixedFace = ChooseFace(dc, {"Courier New", "Liberation Mono", "Courier"});
    const int size = layout.iWinSize;
    ScreenFonts fonts;
    fonts.status =
        win::MakeFont(face, -FittingHeight(dc, face, PointsToPixels(20 * size), "CH2  200mV", layout.Columns() / 7));
    fonts.readout = win::MakeFont(fixedFace, -std::max(layout.m_iFontHeight[size] * 90 / 96, kSmallestFont));

    const int panelWidth = layout.m_rcScope.right - layout.m_rcWave.right - 3 * size;
    const int height = FittingHeight(dc, face, PointsToPixels(24 * size), "CH2 +Overshoot", panelWidth);
    fonts.value = win::MakeFont(face, -height, height >= kSmallestBoldFont ? FW_BOLD : FW_NORMAL);
    fonts.panel[0] = win::MakeFont(face, -height);
    const int naturalWidth = AverageCharacterWidth(dc, fonts.panel[0]);
    for (int step = 1; step < std::ssize(fonts.panel); ++step)
        fonts.panel[step] = win::MakeFont(face, -height, FW_NORMAL, std::max(naturalWidth - step, 1));
    return fonts;
}

} // namespace kiv
