#include "bus/decode_overlay.h"

#include "base/encoding.h"
#include "instrument/instrument.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

constexpr int kBandRowsPerWindowSize = 3;
constexpr Colour kLabelBackground = Rgb(255, 0, 0);

/// With clipped corners, where it is wide enough to have any.
void DrawOutline(win::Dc dc, const Rect& box)
{
    const auto [left, top, right, bottom] = box;
    if (box.Width() <= 2)
    {
        dc.Polyline(std::to_array<Point>(
            {{left, bottom - 1}, {left, top}, {right, top}, {right, bottom - 1}, {left, bottom - 1}}));
        return;
    }
    dc.Polyline(std::to_array<Point>({{left + 1, top},
                                      {left, top + 3},
                                      {left, bottom - 4},
                                      {left + 1, bottom - 1},
                                      {right - 1, bottom - 1},
                                      {right, bottom - 4},
                                      {right, top + 2},
                                      {right - 1, top},
                                      {left + 1, top}}));
}

void DrawBand(win::Dc dc, const Rect& band, std::span<const OverlayBox> boxes, bool onPaper)
{
    const int middle = band.bottom - band.Height() / 2;
    int idleFrom = band.left;
    const auto drawIdleUpTo = [&](int column) {
        if (idleFrom < column)
            dc.Line({idleFrom, middle}, {column, middle});
    };
    for (const OverlayBox& box : boxes)
    {
        drawIdleUpTo(box.left);
        idleFrom = box.right;

        const Rect visible{box.left, band.top, std::min(box.right, band.right), band.bottom};
        if (visible.Width() > 2 && dc.TextSize(box.text).cx < visible.Width())
        {
            dc.UseTextColour(onPaper ? kBlack : box.colour);
            dc.Text(visible, box.text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        }
        // A field that goes on beyond the area stays open there.
        DrawOutline(dc, {box.left, band.top, std::min(box.right, band.right + 3), band.bottom});
    }
    drawIdleUpTo(band.right);
}

void DrawLabel(win::Dc dc, const Rect& band, std::string_view label)
{
    dc.UseTextColour(kBlack);
    SetBkColor(dc, kLabelBackground);
    SetBkMode(dc, OPAQUE);
    dc.Text(band.Moved(0, -band.Height()).Inflated(-1, 0), label, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

} // namespace

void DrawDecodeOverlay(win::Dc dc, const Instrument& instrument, const DecodeBridge& bridge,
                       const OverlayWindow& window, HFONT font, bool onPaper)
{
    const Bus bus = bridge.ActiveBus();
    if (bus == Bus::None)
        return;
    const OverlayAxis axis = MakeOverlayAxis(instrument, window);
    std::vector<OverlayBox> boxes;
    if (const auto frame = bridge.Latest())
        boxes = LayOutOverlay(*frame, bridge.LibraryOf(frame->bus).KivDataConv, axis);

    Rect band = axis.area;
    band.top = band.bottom - kBandRowsPerWindowSize * instrument.layout.iWinSize;
    const win::Pen pen = win::MakePen(onPaper ? kBlack : kWhite);
    const win::SavedDc saved(dc);
    const win::Selected selectedPen(dc, pen);
    const win::Selected selectedFont(dc, font);
    dc.Clip({axis.area.left, axis.area.top, axis.area.right + 1, axis.area.bottom + 1});
    DrawBand(dc, band, boxes, onPaper);
    DrawLabel(dc, band, FromAnsi(instrument.decode.Decode[0][bus].Label()));
}

} // namespace kiv
