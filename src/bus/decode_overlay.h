// Draws the decoded packets as a band of boxes along the bottom of the trace area or of the zoom window.
#pragma once

#include "bus/core/decode_bridge.h"
#include "bus/core/overlay_layout.h"
#include "win/gdi.h"

namespace kiv
{

/// Draws nothing while no bus is active, and leaves the context as it was. Hold the drawing lock.
void DrawDecodeOverlay(win::Dc dc, const Instrument& instrument, const DecodeBridge& bridge,
                       const OverlayWindow& window, HFONT font, bool onPaper);

} // namespace kiv
