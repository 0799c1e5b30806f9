#include "files/core/capture_pause.h"

#include "instrument/instrument.h"

#include <thread>

namespace kiv
{

void CapturePause::Begin()
{
    m_askedAt = std::chrono::steady_clock::now();
    if (m_holders++ != 0)
        return;
    RunControl& run = m_links.instrument.run;
    m_wasRunning = !run.m_fStopped && m_links.controls.IsCaptureThreadAlive();
    if (m_wasRunning)
        run.m_fRunStopRequest = true;
}

bool CapturePause::IsReached()
{
    const RunControl& run = m_links.instrument.run;
    if (!m_links.controls.IsCaptureThreadAlive() || (run.m_fStopped && run.IsInStop()))
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
}

void CapturePause::End()
{
    if (m_holders == 0 || --m_holders != 0)
        return;
    if (std::exchange(m_wasRunning, false) && m_links.controls.IsCaptureThreadAlive())
        m_links.instrument.run.m_fRunStopRequest = true;
}

void CapturePause::EndStopped()
{
    m_wasRunning = false;
    End();
}

} // namespace kiv
