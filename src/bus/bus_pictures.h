// The small pictures beside some bus settings, drawn for the rectangle of an owner-drawn control.
#pragma once

#include "win/gdi.h"

namespace kiv
{

/// A frame of SPI words: chip select, clock and data cells, and the gap that separates frames.
void DrawSpiFrame(const win::Dc& dc, const Rect& area);
/// A bipolar MIL-STD-1553 signal between its two decode levels.
void DrawMilLevels(const win::Dc& dc, const Rect& area);

} // namespace kiv
