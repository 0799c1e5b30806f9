// The measurements of a software calibration: zero levels with grounded probes, then gains and comparator codes
// against the compensation signal.
#pragma once

#include "acquisition/core/calibration/converter_search.h"
#include "instrument/calibration_tables.h"

#include <chrono>

namespace kiv
{

class ProgressDisplay;

struct CalibrationResult
{
    UnitCalibration table{};
    PerInput<std::int32_t> offsetCodes{};
    // By trigger source, at so many millivolts per division.
    PerInput<ComparatorSpan> comparatorAt50{};
    PerInput<ComparatorSpan> comparatorAt500{};
    PerInput<ComparatorSpan> comparatorAt1000{};
    PerInput<ComparatorSpan> comparatorAt2000{};
    std::chrono::duration<double> measuringTime{};
};

/// Asks the user twice to switch the probes. Throws Aborted or CalibrationFailure.
CalibrationResult MeasureCalibration(CalibrationBench& bench, ProgressDisplay& progress);

} // namespace kiv
