// Keeps the analogue side of the units in step with the settings: comparator levels, relays and ranges.
#pragma once

#include "acquisition/core/links.h"

namespace kiv
{

/// Sets the comparators of the trigger source's unit to the stored levels.
void ApplyTriggerLevel(Instrument& instrument, HardwareLibrary& hardware);

/// Sets the trigger comparator of a unit that is calibrated by software, and the second one of a variant unit.
void SendComparator(const Instrument& instrument, HardwareLibrary& hardware, int unit, int code);

/// Switches the coupling and bandwidth relays of one unit, or of all, as the settings ask.
void ApplyRelays(const Instrument& instrument, HardwareLibrary& hardware, int unit);
void ApplyRelays(const Instrument& instrument, HardwareLibrary& hardware);

/// Sends the volts per division of all channels. On-board units limit the offsets to the new ranges, so those are read
/// back.
void ApplyVoltDivs(Instrument& instrument, HardwareLibrary& hardware);

/// See Acquisition::SetUpInputs.
void SetUpInputs(const AcquisitionLinks& links);

} // namespace kiv
