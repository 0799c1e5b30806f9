// Bit patterns as a rig writes them, for the signals of serial buses.
#pragma once

#include "kivrun/core/signal_text.h"

#include <string>
#include <string_view>

namespace kiv::sim
{

/// The level of a line in each half of each bit time: 'H', 'L' or 'Z' (the middle).
///
/// `bits` is a list of groups, separated by commas, of which each may end in "*N" to be repeated. In a group, 0 and 1
/// are bits in the `coding` (nrz, nrzi, manchester or rz), and H, L and Z are half a bit time at that level.
/// Throws RigError.
std::string ExpandPattern(std::string_view bits, std::string_view coding = "nrz");

/// The shape "pattern": such bits at a rate, played in a loop.
Signal ReadPattern(SignalOptions& options);

} // namespace kiv::sim
