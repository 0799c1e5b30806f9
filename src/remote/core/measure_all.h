// Every measurement type of one channel, measured afresh over a chosen range by an engine of its own, so that the
// readouts and their statistics stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace kiv
{

struct Instrument;

/// Which samples are measured.
enum class MeasureRange
{
    Screen,   ///< what the screen shows, at the screen's step
    Waveform, ///< the whole record
    Cursors,  ///< between the two time cursors
};

/// "WAVEFORM" and "CURSOR" at the start of the argument, in any case; anything else is the screen.
MeasureRange MeasureRangeOf(std::string_view argument);

/// The 27 value texts joined by commas, in type order, or "Waveform Invalid" without a frame (and in the logger view),
/// or "Waveform Depth Error" when the screen step exceeds the record. Takes the drawing lock.
std::string MeasureAll(const Instrument& instrument, int channel, MeasureRange range);

} // namespace kiv
