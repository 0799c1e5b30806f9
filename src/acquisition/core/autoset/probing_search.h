// Auto-set for demo mode and the units without meters of their own: it steps through the scales and looks at frames.
#pragma once

namespace kiv
{

class Trials;
struct Instrument;

/// Leaves its findings in the settings. A channel without a signal that repeats within 3 ms keeps its own.
void SearchByProbing(Instrument& instrument, Trials& trials);

} // namespace kiv
