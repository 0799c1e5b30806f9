// The start-up steps that fit the state to the units found, in the order in which they run. The settings are loaded
// after ClassifyUnits (or EnterDemoMode) and before OfferRecordLengths.
#pragma once

#include "hwapi/device_record.h"

#include <span>

namespace kiv
{

struct Instrument;

// One pseudo unit named "Demo".
void EnterDemoMode(Instrument& instrument);

// Takes the model codes of the units in use, in stack order, and derives the unit count, the families and the limits.
// m_DevRec must be filled.
void ClassifyUnits(Instrument& instrument, std::span<const ModelCode> models);

// Lists the model's record lengths, and replaces a stored length that is not among them.
void OfferRecordLengths(Instrument& instrument);

// Selects the current channel, allocates the sample buffers and describes an empty first frame at the stored time
// base. Needs the layout. False when memory is short.
[[nodiscard]] bool PrepareFirstFrame(Instrument& instrument);

} // namespace kiv
