// The layers of the handles that the user drags. Each enters in `hits` where the pointer can grab what it drew.
#pragma once

#include "display/canvas.h"

namespace kiv
{

void DrawOffsetMarkers(const Canvas& canvas, const Instrument& instrument, HitAreas& hits);

/// Pair A is the two vertical lines, pair B the two horizontal ones.
void DrawCursorsA(const Canvas& canvas, const Instrument& instrument, HitAreas& hits);
void DrawCursorsB(const Canvas& canvas, const Instrument& instrument, HitAreas& hits);

/// The markers of levels A and B and of the trigger position.
void DrawTriggerMarkers(const Canvas& canvas, const Instrument& instrument, HitAreas& hits);

} // namespace kiv
