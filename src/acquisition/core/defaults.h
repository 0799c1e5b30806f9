// The settings of an instrument that nobody has touched yet.
#pragma once

#include "acquisition/core/links.h"

namespace kiv
{

/// See Acquisition::ResetToDefaults.
void ResetToDefaults(const AcquisitionLinks& links, bool withNames);

/// Gives the channels of the first three units ground positions that keep their traces apart.
void SpreadGrounds(Instrument& instrument);

} // namespace kiv
