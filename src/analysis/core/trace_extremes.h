// The extremes of a channel's trace, from which the trigger level is set to 50 %.
#pragma once

#include <cstdint>
#include <optional>

namespace kiv
{

struct Instrument;

/// Microvolts at the probe tip.
struct TraceMinMax
{
    std::int64_t maxUv = 0;
    std::int64_t minUv = 0;
    std::int64_t midUv = 0;
};

/// Nothing when the channel is switched off or has no samples. The caller holds the drawing lock.
std::optional<TraceMinMax> GetTraceMinMax(const Instrument& instrument, int channel);

} // namespace kiv
