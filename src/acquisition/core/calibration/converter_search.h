// The searches for the codes of the offset and comparator converters. They throw as CalibrationBench does.
#pragma once

#include "acquisition/core/calibration/bench.h"

namespace kiv
{

/// With the inputs grounded: the codes at which both channels read zero. Leaves the converters set to them.
PerInput<std::int32_t> FindOffsetCodes(CalibrationBench& bench);

/// The comparator codes between which the compensation signal triggers.
struct ComparatorSpan
{
    int lower = 0;
    int upper = 0;

    [[nodiscard]] int Middle() const { return (lower + upper) / 2; }
};

/// Throws CalibrationFailure when the signal triggers nowhere.
ComparatorSpan SearchDacThreshold(CalibrationBench& bench, int source, std::int32_t voltDiv);

} // namespace kiv
