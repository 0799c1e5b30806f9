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
    m_wasRunning = false;
    if (!m_links.controls.IsCaptureThreadAlive())
        return;
    // A press of Run/Stop that the capture loop has not yet taken. While stopped, such as after the press with which
    // the last pause let the capture run again, it would start the capture under this pause; so it is taken back and
    // made at the end. While running it stops the capture, as this pause wants, for good.
    if (run.m_fRunStopRequest.exchange(false))
    {
        m_wasRunning = run.m_fStopped;
        if (!run.m_fStopped)
            run.m_fRunStopRequest = true;
        return;
    }
    m_wasRunning = !run.m_fStopped;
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
