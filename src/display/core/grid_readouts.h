// The readouts inside the grid: cursor values, measurements, and the scales of the math and reference traces.
#pragma once

#include "display/core/screen_items.h"

#include <optional>
#include <vector>

namespace kiv
{

/// For each cursor pair that is on, the distance of its lines and the place of the active one.
std::vector<ScreenText> PlaceCursorReadouts(const Instrument& instrument, const TraceColours& colours);

/// The frequency and level under the pointer, below the cursor readouts.
std::optional<ScreenText> PlaceSpectrumReadout(const Instrument& instrument);

/// The measurements that are tagged for the screen, each on lines of its own at the right edge.
std::vector<ScreenText> PlaceMeasureReadouts(const Instrument& instrument, const TraceColours& colours);

/// The math scale with the values under the pointer.
std::optional<ScreenText> PlaceMathScale(const Instrument& instrument);

/// The time and volts per division of a reference, above the math scale.
std::vector<ScreenText> PlaceReferenceScales(const Instrument& instrument, const RefSlot& reference);

} // namespace kiv
