// What auto-set does to the hardware: it tries a setting and takes a frame to see the effect.
#pragma once

#include "acquisition/core/links.h"
#include "acquisition/core/unit_wait.h"

namespace kiv
{

class Arming;

/// Unlike the panel's setters, these reach the library whatever the run state and the last frame's sample rate.
class Trials
{
public:
    Trials(const AcquisitionLinks& links, Arming& arming, const Worker& thread);

    void SetVoltDiv(int channel, std::int32_t millivolts);
    void SetTimeDiv(std::int64_t timeDiv);
    void SetSource(int channel);
    /// Sends every scale, the ground positions and the trigger levels as the settings have them.
    void SendScales();
    void SendLevels();

    /// Captures a frame into the sample buffers; it stays there until the next call. Without a trigger that takes the
    /// time-out of Auto mode, which `hurry` shortens. Throws Aborted, also when the unit delivers nothing.
    const AcqParamBlock& TakeFrame(bool hurry = false);
    /// Throws Aborted.
    void Pause(std::chrono::milliseconds duration) const { PauseOrAbort(m_thread, duration); }

private:
    Instrument& m_instrument;
    HardwareLibrary& m_hardware;
    Arming& m_arming;
    const Worker& m_thread;
};

} // namespace kiv
