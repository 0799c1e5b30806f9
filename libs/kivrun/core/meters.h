// What a unit with on-board calibration measures by itself, beside the frames: extremes, sums and frequencies.
#pragma once

#include "kivrun/core/unit.h"

namespace kiv::sim
{

/// The frequency word comes from the first input that has a signal, and asks for four to ten periods on the screen.
MonitorReadings ReadMonitor(const Stack& stack, int unit, const Settings& settings);

/// The accumulators of a channel (0..11) over a tenth of a second, or over one period if that is longer.
DvmReadings ReadVoltmeter(const Stack& stack, int channel, const Settings& settings, Noise& noise);

} // namespace kiv::sim
