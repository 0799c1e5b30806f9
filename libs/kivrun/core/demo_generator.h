// A signal generator of demo mode.
#pragma once

#include "hwapi/hardware_records.h"
#include "kivrun/core/signal.h"

namespace kiv::sim
{

class DemoGenerator
{
public:
    explicit DemoGenerator(const DemoGenBlock& block);

    /// The output for a capture that starts at `time`: "Add Freq." and "Sub Freq." sweep over one octave.
    Signal SignalAt(Picoseconds time) const;

    /// The RMS by which the output wanders against the trigger from frame to frame.
    double JitterPs() const;

private:
    DemoGenBlock m_block;
    Signal m_signal;
};

} // namespace kiv::sim
