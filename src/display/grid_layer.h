// The graticule, and the frames of the zoom window and the side panel.
#pragma once

#include "display/canvas.h"

namespace kiv
{

void DrawGrid(const Canvas& canvas, const Instrument& instrument);

} // namespace kiv
