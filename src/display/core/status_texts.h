// The status texts in the rows above and below the grid.
#pragma once

#include "display/core/screen_items.h"

#include <optional>
#include <vector>

namespace kiv
{

/// The channel scales, trigger levels, mode flags, run state, time base, trigger position, sample rate and page
/// title. The areas of those that can be clicked are entered in `hits`.
std::vector<ScreenText> PlaceStatusTexts(Instrument& instrument, const TraceColours& colours, HitAreas& hits);

/// The hint or temperature line. Nothing in the engineering mode, whose own text takes that row.
std::optional<ScreenText> PlaceInfoText(const Instrument& instrument);

/// The mark that blinks while the logger records.
ScreenText PlaceLoggerMark(const Layout& layout);

} // namespace kiv
