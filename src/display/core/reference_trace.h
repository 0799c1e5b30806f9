// The reference waveforms on the screen, and the pass/fail mask around one of them.
#pragma once

#include "analysis/core/pass_fail_limits.h"
#include "display/core/columns.h"

#include <optional>
#include <vector>

namespace kiv
{

struct Instrument;

/// The slot has values, and scales with which they can be drawn.
bool IsReferenceDrawable(const Instrument& instrument, int slot);

/// The visible part of a reference, at its own time base, position and volts per division.
Polyline ReferencePoints(const Instrument& instrument, int slot);

/// The reference widened by the two tolerances. Its first visible value lies at the left edge of the grid, where the
/// judge puts the frame's. Nothing when the slot cannot be drawn or none of it is on the screen.
std::optional<PassFailColumnLimits> ComputePassFailMask(const Instrument& instrument, int slot);

/// The closed outline of each stretch of columns that the mask covers.
std::vector<Polyline> MaskOutlines(const PassFailColumnLimits& limits);

} // namespace kiv
