// For each bus: which channels and levels make up its lines, and what its decoder library is told.
#pragma once

#include "bus/core/bit_stream.h"
#include "hwapi/decoder_library.h"

#include <vector>

namespace kiv
{

struct Instrument;

struct BusSource
{
    std::vector<LineSource> lines;
    ProtocolWords protocol;
    bool closing = true; ///< the stream ends with a closing word
};

/// From the bus's block of slot 0, or from the trigger settings where the block asks for that. `bus` must be
/// decodable; the block may hold anything.
BusSource SourceOf(const Instrument& instrument, Bus bus);

/// Whether the bus's sources and levels now come from the trigger settings.
bool FollowsTrigger(const Instrument& instrument, Bus bus, TriggerType busTrigger);

} // namespace kiv
