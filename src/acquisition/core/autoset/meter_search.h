// Auto-set for the units with on-board calibration, which measure level and frequency themselves.
#pragma once

#include "acquisition/core/links.h"

namespace kiv
{

class Trials;

/// Leaves its findings in the settings, with the trigger and the decoder of the bus that the auto-set kind names.
void SearchWithMeters(const AcquisitionLinks& links, Trials& trials);

} // namespace kiv
