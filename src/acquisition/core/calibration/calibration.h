// Self-calibration of the first unit: by the unit itself, or by the program against the compensation signal.
#pragma once

#include "acquisition/core/links.h"

namespace kiv
{

class Worker;

/// The job of `thread`. Results are stored only when the whole run succeeded. In the end it calls
/// ForgetCalibrationRequest and asks for the capture to start again.
void Calibrate(const AcquisitionLinks& links, const Worker& thread);

/// Clears the flags of a calibration that has ended or cannot start, and has the panel show that.
void ForgetCalibrationRequest(const AcquisitionLinks& links);

} // namespace kiv
