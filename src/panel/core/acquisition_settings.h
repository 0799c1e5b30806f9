// Sends the trigger record, with what follows from it, to the hardware: the end of every TRIGGER and ACQUIRE action.
#pragma once

#include "panel/core/panel_context.h"

namespace kiv
{

/// Whether the time base, and without on-board calibration also the trigger, allow equivalent-time sampling.
bool IsEquivalentTimePossible(const Instrument& instrument);

/// The step in which the hardware times pulse widths at the resolution in force, in picoseconds.
std::int64_t QualifierStepPs(const Instrument& instrument);

/// Derives the equivalent-time flag and the decimation, then sends the decimation, the acquisition word and the
/// trigger record. Any thread.
void SendAcquisitionSettings(const PanelContext& panel);

} // namespace kiv
