// The last step of auto-set on the units with bus triggers: trigger, decoder and time base for the signal it found.
#pragma once

#include <optional>

namespace kiv
{

struct Instrument;
enum class AutoSetKind;

struct TriggerSignal
{
    int channel = 0;
    std::optional<int> bitRate; ///< per second, from the shortest pulse; nothing when no frame showed one
    bool idlesLow = false;
};

/// Whether the bus of `kind` is set up with the level at which its line rests, which takes a pause to tell.
bool NeedsRestLevel(AutoSetKind kind);

/// Sets up what the auto-set kind asks for: an edge trigger, or the trigger and the decoder of a bus. Without a bit
/// rate the bus keeps its rate and polarity, and the time base stays.
void SetUpTrigger(Instrument& instrument, const TriggerSignal& signal);

} // namespace kiv
