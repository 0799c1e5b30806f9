// How auto-set and calibration wait for the first unit, and how they get out of their nested searches.
#pragma once

#include "acquisition/core/worker.h"
#include "hwapi/hardware_library.h"

namespace kiv
{

/// Thrown inside a worker's job once it has been asked to stop; the job catches it.
struct Aborted
{
};

/// Throws Aborted instead of waiting on when a stop is requested.
inline void PauseOrAbort(const Worker& thread, std::chrono::milliseconds duration)
{
    if (!thread.Pause(duration))
        throw Aborted();
}

/// Returns when the first unit has finished its capture. Throws Aborted.
inline void WaitDeviceReady(HardwareLibrary& hardware, const Worker& thread)
{
    constexpr std::chrono::milliseconds kPollPause{10};
    if (thread.StopRequested())
        throw Aborted();
    while (hardware.KivGetHwPara(0).IsBusy())
        PauseOrAbort(thread, kPollPause);
}

} // namespace kiv
