// Smooth scaling of pictures. GDI only drops or repeats pixels, which breaks thin lines and lettering.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <span>

namespace kiv
{

/// Fills `target`, a picture of `targetSize`, with the `part` of `source`, whose rows have `sourceWidth` pixels. Each
/// new pixel is the mean of the area that it covers. Pixels are premultiplied; `part` must lie inside the source.
void Resample(std::span<const std::uint32_t> source, int sourceWidth, const Rect& part, std::span<std::uint32_t> target,
              Size targetSize);

} // namespace kiv
