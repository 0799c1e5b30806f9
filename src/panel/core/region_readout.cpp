#include "panel/core/region_readout.h"

#include <algorithm>

namespace kiv
{

Rect RegionReadoutBox(const Rect& region, Size textSize, const Rect& wave)
{
    const Size size{textSize.cx + 2 * kRegionReadoutPadding, textSize.cy + 2 * kRegionReadoutPadding};
    const Rect band = region.Normalized();
    Point at{band.right, band.top};
    if (at.x + size.cx > wave.right)
        at = Point{region.left - size.cx, band.bottom - size.cy};
    at.x = std::max(at.x, wave.left);
    at.y = std::clamp(at.y, wave.top, std::max(wave.top, wave.bottom - size.cy));
    return Rect::At(at, size);
}

} // namespace kiv
