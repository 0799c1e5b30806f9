// The text of "Calibrate.Log": the results of a software calibration, laid out as a C initialiser.
#pragma once

#include <string>

namespace kiv
{

struct CalibrationResult;

std::string CalibrationReport(const CalibrationResult& result);

} // namespace kiv
