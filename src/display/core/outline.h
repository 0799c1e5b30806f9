// Traces the shape of the window from a picture of it.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kiv
{

/// The corners of the topmost black area, clockwise. They lie between the pixels, so a polygon region made from them
/// holds exactly that area. Empty when no pixel is black. `pixels` are rows from the top, each pixel 0xAARRGGBB.
std::vector<Point> TraceBitmapOutline(std::span<const std::uint32_t> pixels, Size size);

} // namespace kiv
