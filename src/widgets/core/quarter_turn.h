// Turning a picture by a quarter, for controls that draw a lying form and show it standing.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <span>

namespace kiv
{

/// Fills `standing` (`lyingSize.cy` pixels wide, `lyingSize.cx` high) with `lying` turned a quarter anticlockwise: what
/// lies at the left stands at the bottom. Both are rows from the top.
void TurnUpright(std::span<const std::uint32_t> lying, Size lyingSize, std::span<std::uint32_t> standing);

} // namespace kiv
