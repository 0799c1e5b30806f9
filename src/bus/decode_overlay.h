// Draws the decoded packets as a band of boxes along the bottom of the trace area or of the zoom window.
#pragma once

#include "bus/core/decode_bridge.h"
#include "win/gdi.h"

#include <cstdint>

namespace kiv
{

struct OverlayView
{
    int firstSample = 0;      ///< a sample of the window, as the trace layer computed it,
    std::int64_t startPs = 0; ///< and its time
    bool zoom = false;        ///< the zoom window, not the trace area
    HFONT font = nullptr;
    bool onPaper = false;
};

/// Draws nothing while no bus is active, and leaves the context as it was. Hold the drawing lock.
void DrawDecodeOverlay(win::Dc dc, const Instrument& instrument, const DecodeBridge& bridge, const OverlayView& view);

} // namespace kiv
