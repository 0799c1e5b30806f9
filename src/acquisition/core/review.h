// The way back from a reviewed waveform file to the units that are really there.
#pragma once

#include "acquisition/core/links.h"

namespace kiv
{

class Arming;

/// Gives the settings that the file replaced their live values and makes the rest fit the live units. The file's
/// samples are dropped. False, with nothing done, when no file is being reviewed.
bool RestoreLiveSettings(Instrument& instrument);

/// RestoreLiveSettings, then sets the units up and arms them.
void ApplyHardwareChange(const AcquisitionLinks& links, Arming& arming);

} // namespace kiv
