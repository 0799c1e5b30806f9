// Where the window's controls lie at the present size, and how its keys and side-panel cells look.
#pragma once

#include "display/core/screen_items.h"
#include "display/core/skin_layout.h"

#include <optional>

namespace kiv
{

/// Places the grip, the time bar with its thumb at full width, the side panel and the keys. RecalcViewWindow then
/// brings the thumb in line with the view.
void LayoutControls(Instrument& instrument);

KeyLook ChannelKeyLook(const Instrument& instrument, int channel);
KeyLook MathKeyLook(const Instrument& instrument);
KeyLook FftKeyLook(const Instrument& instrument);

/// Colour-table entries.
struct CellColours
{
    int text = palette::kWhite;
    std::optional<int> box;

    bool operator==(const CellColours&) const = default;
};

/// For cell 0..19 of the page shown. A label that names a channel takes that channel's colour.
CellColours PanelCellColours(const Instrument& instrument, const TraceColours& colours, int cell);

} // namespace kiv
