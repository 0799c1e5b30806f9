// The body of the capture thread: triggered capture, or the roll stream while roll mode is on.
#pragma once

#include <atomic>
#include <chrono>

#include "acquisition/core/frame_processor.h"
#include "acquisition/core/links.h"
#include "acquisition/core/roll/roll_stream.h"
#include "hwapi/hardware_library.h"
#include "instrument/acquisition_state.h"

namespace kiv
{

class Arming;
class Worker;

class CaptureLoop
{
public:
    /// `pollPause`: between two looks at units that wait for their trigger.
    CaptureLoop(const AcquisitionLinks& links, Arming& arming, const Worker& thread,
                std::chrono::milliseconds pollPause);

    /// Runs until the thread is asked to stop.
    void AcquisitionLoop();

    /// Any thread: the capture was in Stop when the current roll run began.
    [[nodiscard]] bool WasStoppedBeforeRoll() const { return m_stoppedBeforeRoll; }

private:
    using StackStatus = PerUnit<UnitStatus>;

    void RunRoll();
    void RunTriggered();

    // One cycle of triggered capture, and its steps.
    void Cycle();
    [[nodiscard]] StackStatus Poll();
    [[nodiscard]] bool TakeRunStop(const StackStatus& units);
    void ToggleRunStop();
    void Run();
    void Stop();
    void IdleInStop();
    [[nodiscard]] bool RearmIfAsked();
    void CheckStackCable(const StackStatus& units);
    [[nodiscard]] bool IsFrameReady(const StackStatus& units) const;
    void WaitForFrame(RunState state);
    void TakeFrame();
    void ArmNextFrame();
    void Announce();

    void RestartFrameCount();
    void ReleaseKeys();
    /// Returns whether the state changed. Never leaves Stop, which another thread may have entered meanwhile.
    bool ShowRunState(RunState state);

    AcquisitionLinks m_links;
    Instrument& m_instrument;
    HardwareLibrary& m_hardware;
    Arming& m_arming;
    const Worker& m_thread;
    const std::chrono::milliseconds m_iPollSleepMs;

    LogFiles m_logFiles;
    RollStream m_roll;
    FrameProcessor m_processor;
    bool m_autoFrame = false; ///< the last frame was taken without a trigger
    int m_iStackMismatch = 0; ///< polls in a row at which only some of the units were busy
    std::chrono::steady_clock::time_point m_lastAnnounced;
    std::atomic<bool> m_stoppedBeforeRoll = false;
};

/// How long a machine with that many processors can afford to pause between polls.
std::chrono::milliseconds PollPauseFor(unsigned processorCount);

} // namespace kiv
