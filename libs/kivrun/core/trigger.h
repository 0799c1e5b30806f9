// The trigger circuit: when does the source next meet the trigger condition?
#pragma once

#include "kivrun/core/unit.h"

#include <optional>

namespace kiv::sim
{

/// The first trigger from `earliest` on; nothing if the present signal and settings never give one.
/// Edge and video triggers are found as they are set. A bus trigger fires on the edge that ends the source's longest
/// pause, and every other type on the source's edge. `frameNumber` decides the slope when it alternates.
std::optional<Picoseconds> NextTrigger(const Stack& stack, const Settings& settings, Picoseconds earliest,
                                       int frameNumber);

/// The comparator level of a channel (0..11), in millivolts at its input.
double TriggerLevelMv(const Stack& stack, int channel, const Settings& settings);

} // namespace kiv::sim
