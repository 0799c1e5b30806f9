#include "display/text_layers.h"

#include "base/encoding.h"
#include "display/core/controls.h"
#include "display/core/grid_readouts.h"
#include "display/core/row_scale.h"
#include "display/core/shown_channels.h"
#include "display/core/status_texts.h"
#include "display/core/time_scale.h"
#include "display/skin.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr UINT kOneCentredLine = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

/// Bold would clot the strokes of Chinese characters.
bool SuitsBold(std::string_view text)
{
    constexpr char16_t kFirstIdeograph = 0x2E80;
    return std::ranges::none_of(ToUtf16(text), [](char16_t unit) { return unit >= kFirstIdeograph; });
}

/// The preferred font if the text fits, else the widest of the panel's fonts in which it does, else the narrowest.
HFONT FittingFont(const Canvas& canvas, std::string_view text, int width, HFONT preferred)
{
    const auto fits = [&](HFONT font) { return canvas.TextSize(text, font).cx <= width; };
    if (fits(preferred))
        return preferred;
    const auto font = std::ranges::find_if(canvas.fonts.panel, fits);
    return font != canvas.fonts.panel.end() ? font->Get() : canvas.fonts.panel.back().Get();
}

void DrawCellText(const Canvas& canvas, const Instrument& instrument, int cell)
{
    const std::string& stored = instrument.panel.Cell(cell).text;
    if (stored.empty())
        return;
    const std::string_view text = stored == "|" ? std::string_view("∞") : stored;
    const int size = instrument.layout.iWinSize;
    const Rect area = instrument.layout.m_rcPanelCell[cell];
    const CellColours colours = PanelCellColours(instrument, canvas.colours, cell);

    const HFONT font = colours.box && SuitsBold(text) ? canvas.fonts.value.Get() : canvas.fonts.panel.front().Get();
    Rect room = area.Inflated(-1, 0);
    if (colours.box)
    {
        // Boxes have one width, unless a text needs more.
        const int spare = area.Width() - canvas.TextSize(text, font).cx;
        room = area.Inflated(-std::clamp((spare - size) / 2, 1, 2 * size), 0);
        canvas.RoundedBox(room, size * 3 / 5, *colours.box);
    }
    const int colour = colours.box ? colours.text : canvas.Ink(colours.text);
    canvas.Text(room, text, FittingFont(canvas, text, room.Width(), font), palette::ColourOf(colour),
                kOneCentredLine | DT_NOCLIP | DT_END_ELLIPSIS);
}

/// A label's picture reaches down over the value's cell.
void DrawCellPicture(const Canvas& canvas, const Instrument& instrument, Skin& skin, int cell)
{
    const Rect& area = instrument.layout.m_rcPanelCell[cell];
    const bool tall = cell % 2 == 0;
    const int inset = area.Height() / (tall ? 5 : 10);
    const Size size{area.Width() - inset, (tall ? 2 : 1) * area.Height() - inset};
    const Rect place = Rect::At(area.TopLeft() + Point{inset / 2, tall ? inset : inset / 2}, size);

    const auto picture = static_cast<PanelPicture>(instrument.panel.Cell(cell).picture);
    skin.Picture(picture).DrawScaled(canvas.dc, place, tall ? kTallPictureArea : kShortPictureArea);
}

void DrawSidePanel(const Canvas& canvas, const Instrument& instrument, Skin& skin)
{
    for (int cell = 0; cell < kPanelCellCount; ++cell)
    {
        const std::uint32_t labelState = instrument.panel.items[cell / 2].label.state;
        const bool coveredByLabel =
            cell % 2 == 1 && (labelState & PANEL_PICTURE) && !(labelState & PANEL_PICTURE_SINGLE);
        if (coveredByLabel)
            continue;
        if (instrument.panel.Cell(cell).state & PANEL_PICTURE)
            DrawCellPicture(canvas, instrument, skin, cell);
        else
            DrawCellText(canvas, instrument, cell);
    }
}

void DrawSunkenBox(const Canvas& canvas, const Rect& box)
{
    canvas.dc.Fill(box, Rgb(224, 224, 224));
    RECT edge = win::ToNative(box);
    DrawEdge(canvas.dc, &edge, EDGE_SUNKEN, BF_RECT);
}

} // namespace

void DrawStatusBar(const Canvas& canvas, Instrument& instrument, Skin& skin, HitAreas& hits)
{
    for (const ScreenText& text : PlaceStatusTexts(instrument, canvas.colours, hits))
        canvas.DrawSwapText(text, FittingFont(canvas, text.text, text.area.Width(), canvas.fonts.status));
    for (const ScreenText& text : PlaceCursorReadouts(instrument, canvas.colours))
        canvas.DrawSwapText(text, canvas.fonts.readout);
    if (const auto text = PlaceMathScale(instrument))
        canvas.DrawSwapText(*text, canvas.fonts.status);
    DrawSidePanel(canvas, instrument, skin);
}

void DrawInfoText(const Canvas& canvas, const Instrument& instrument, HitAreas& hits)
{
    if (const auto text = PlaceInfoText(instrument))
    {
        canvas.DrawSwapText(*text, canvas.fonts.status);
        hits.infoText = text->area;
    }
}

void DrawMeasureReadouts(const Canvas& canvas, const Instrument& instrument)
{
    for (const ScreenText& text : PlaceMeasureReadouts(instrument, canvas.colours))
        canvas.DrawSwapText(text, canvas.fonts.status);
    if (const auto text = PlaceSpectrumReadout(instrument))
        canvas.DrawSwapText(*text, canvas.fonts.readout);
}

void DrawLabelNames(const Canvas& canvas, const Instrument& instrument)
{
    constexpr int kWidest = 98;
    constexpr int kPadding = 2;
    if (!instrument.channels.fShowLabelName)
        return;

    const Layout& layout = instrument.layout;
    for (int channel = kMaxChannels - 1; channel >= 0; --channel)
    {
        const std::string label = instrument.channels.Label(channel);
        if (!IsChannelShown(instrument, channel) || label.empty())
            continue;
        const int colour = canvas.colours.channel[channel];
        const int width = std::min(canvas.TextSize(label, canvas.fonts.status).cx + 2 * kPadding, kWidest);
        const int ground = RowOfUnits(layout.m_rcWave, instrument.channels.iGnd[channel]);
        const int height = 3 * layout.iWinSize;
        const Rect box = Rect::At({layout.m_rcWave.left + kPadding, std::max(ground - height, layout.m_rcWave.top)},
                                  {width, height});
        canvas.Fill(box, colour);
        canvas.Text(box.Inflated(-kPadding, 0), label, canvas.fonts.status, colour == palette::kBlack ? kWhite : kBlack,
                    DT_SINGLELINE | DT_VCENTER);
    }
}

void DrawTimeScale(const Canvas& canvas, const Instrument& instrument, bool dated)
{
    if (!instrument.display.m_fTimeBarEnable)
        return;

    const Rect& grid = instrument.layout.m_rcWave;
    const int y = RowOfUnits(grid, instrument.display.m_iTimeBarGnd);
    const int height = canvas.TextSize("X", canvas.fonts.status).cy * (dated ? 3 : 1);
    const int top = y - height - 1 >= grid.top ? y - height - 1 : y + 1;
    const int reach = grid.Width() / kDivisionsAcross;

    const GridClip clip(canvas, grid);
    for (const TimeLabel& label : TimeScaleLabels(instrument, dated))
    {
        canvas.DrawSwapText(
            {label.text, {label.x - reach, top, label.x + reach, top + height}, palette::kWhite, Anchor::Top},
            canvas.fonts.status);
        canvas.Line({label.x, y + 1}, {label.x, y - 2}, palette::kWhite);
    }
}

void DrawMessageBox(const Canvas& canvas, const Instrument& instrument)
{
    const Rect box = instrument.layout.m_rcWave.Inflated(-10, -10);
    DrawSunkenBox(canvas, box);

    const CalibrationProgress progress = instrument.calibration.m_pCalibText.Get();
    Rect area = box.Inflated(-5, -5);
    canvas.Text(area, progress.results, canvas.fonts.readout, kBlack, DT_RIGHT);
    // The dots that fill each step's line end before the results.
    area.right -= 5 * instrument.layout.iWinSize;
    canvas.Text(area, progress.steps, canvas.fonts.readout, kBlack, DT_LEFT);
}

void DrawAutoSetBox(const Canvas& canvas, const Layout& layout)
{
    const int division = layout.m_rcWave.Height() / kDivisionsDown;
    const Rect box = layout.m_rcWave.Inflated(-division, -3 * division);
    DrawSunkenBox(canvas, box);

    const int shift = box.Height() / 8;
    canvas.Text(box.Moved(0, -shift), "Auto setting, Please wait ...", canvas.fonts.readout, kBlack, kOneCentredLine);
    canvas.Text(box.Moved(0, shift), "Or press stop button to stop auto set.", canvas.fonts.readout, kBlack,
                kOneCentredLine);
}

} // namespace kiv
