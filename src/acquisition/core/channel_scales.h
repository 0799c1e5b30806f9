// Completes the description of a frame from units that do not calibrate themselves.
#pragma once

namespace kiv
{

struct Instrument;

/// Writes each channel's zero code and gain into the frame's block and turns the raw trigger offset into picoseconds,
/// so call it once per frame. Nothing with on-board calibration, whose values come with the frame. Hold the drawing
/// lock.
void UpdateChannelScales(Instrument& instrument);

} // namespace kiv
