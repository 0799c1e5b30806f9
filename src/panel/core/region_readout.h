// Where the readout of a marked area (the rubber band of a right-button drag) goes on the screen.
#pragma once

#include "base/geometry.h"

namespace kiv
{

/// Room between the readout's text and its frame, on every side, in pixels.
inline constexpr int kRegionReadoutPadding = 2;

/// The readout's box for text of `textSize` pixels: right of the region at its top; where that would pass the right
/// edge of the grid `wave`, left of the right-press point at the region's bottom. Either way it is kept inside the
/// grid, its left and top edges first when the grid is smaller than the box. `region` is held as the pointer makes
/// it: left and top at the right-press point, right and bottom at the pointer.
Rect RegionReadoutBox(const Rect& region, Size textSize, const Rect& wave);

} // namespace kiv
