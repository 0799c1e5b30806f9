// What the typed settings may be on the instrument at hand.
#pragma once

#include "panel/core/dialogs/scaled_field.h"

namespace kiv
{

struct Instrument;

// In picoseconds.
SteppedRange DelayRange(const Instrument& instrument);
/// The step is one tick of the hold-off counter, which depends on the resolution.
SteppedRange HoldOffRange(const Instrument& instrument);
/// Of the trigger record's qualifier time, in whole nanoseconds.
SteppedRange PulseWidthRange(const Instrument& instrument);
/// The shortest time that the trigger can tell.
std::int64_t PulseWidthBaseUnit(const Instrument& instrument);

/// In microvolts at the probe tip, in steps of one microvolt at the input.
SteppedRange OffsetRange(const Instrument& instrument, int channel);

} // namespace kiv
