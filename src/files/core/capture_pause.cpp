#include "files/core/capture_pause.h"

#include "instrument/instrument.h"

#include <thread>

namespace kiv
{

void CapturePause::Begin()
{
    if (m_holders++ != 0)
        return;
    RunControl& run = m_links.instrument.run;
    m_wasRunning = m_links.controls.IsCaptureThreadAlive() && !run.IsInStop();
    if (m_wasRunning)
        run.m_fRunStopRequest = true;
    m_askedAt = std::chrono::steady_clock::now();
}

bool CapturePause::IsReached()
{
    if (!m_links.controls.IsCaptureThreadAlive() || m_links.instrument.run.IsInStop())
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
    if (m_holders == 0 || --m_holders != 0)
        return;
    m_wasRunning = false;
}

} // namespace kiv
