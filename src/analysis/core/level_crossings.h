// A quick count of the cycles in a record, for the reference measurements and the auto-set.
#pragma once

#include "hwapi/trigger_record.h"

#include <cstdint>
#include <span>

namespace kiv
{

struct LevelCrossings
{
    [[nodiscard]] std::int64_t Samples() const { return lowSamples + highSamples; }

    int halfCycles = 0;           ///< Twice the number of whole cycles between the first edge and the last.
    std::int64_t lowSamples = 0;  ///< How long the signal was low during those cycles.
    std::int64_t highSamples = 0; ///< How long it was high.
};

/// Counts the passages through a band of 10 % of the swing on either side of the middle between `max` and `min`. A
/// swing below 10 has none. In the acquire modes that store values in pairs, every second sample is looked at.
LevelCrossings CountLevelCrossings(std::int64_t max, std::int64_t min, std::span<const std::int16_t> samples,
                                   AcquireMode mode);
LevelCrossings CountLevelCrossings(std::int64_t max, std::int64_t min, std::span<const std::int64_t> samples,
                                   AcquireMode mode);

} // namespace kiv
