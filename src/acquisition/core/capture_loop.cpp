#include "acquisition/core/capture_loop.h"

#include <algorithm>

#include "acquisition/core/arming.h"
#include "acquisition/core/inputs.h"
#include "acquisition/core/review.h"
#include "acquisition/core/scroll_bar.h"
#include "acquisition/core/worker.h"
#include "base/local_time.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

namespace kiv
{
namespace
{

using namespace std::chrono_literals;

constexpr auto kKeyBouncePause = 200ms;
constexpr auto kIdleRefreshPeriod = 50ms; ///< while a trigger is awaited, the screen still follows the settings
constexpr auto kStopPollPeriod = 50ms;    ///< how soon a unit's Run/Stop key is seen in Stop
constexpr auto kStackMismatchPause = 100ms;

// Slow records are armed between two pauses, so that each can be looked at.
constexpr std::int64_t kLowestFastRate = 10'000;
constexpr auto kPauseBeforeSlowArming = 100ms;
constexpr auto kPauseAfterSlowArming = 500ms;

constexpr int kUnitsWithKey = 3;
constexpr int kMismatchesPerWarning = 64;
constexpr int kFramePhases = 8;

RunState StateOf(const UnitStatus& unit, bool onBoardCal)
{
    if (unit.Has(UnitStatus::kArmed))
        return RunState::Armed;
    if (onBoardCal && unit.Has(UnitStatus::kTriggered))
        return RunState::Triggered;
    if (unit.Has(UnitStatus::kFilling) || !unit.Has(UnitStatus::kStarted))
        return RunState::Ready;
    return RunState::Transferring;
}

/// The generators are never slow, and would take a whole processor. The longer a frame took to draw, the shorter the
/// pause, so that the picture stays fluid.
std::chrono::milliseconds DemoPauseAfter(std::chrono::steady_clock::duration work)
{
    constexpr auto kFramePeriod = 14ms;
    return std::clamp(std::chrono::floor<std::chrono::milliseconds>(kFramePeriod - work), 2ms, 10ms);
}

CapturePriority BasePriority(const Instrument& instrument)
{
    return instrument.devices.m_fDemo ? CapturePriority::Lowest : CapturePriority::Normal;
}

/// The units that are really there, also while a waveform file with another count is reviewed.
int LiveUnitCount(const Instrument& instrument)
{
    return instrument.review.m_bReviewSaved ? instrument.review.m_iSavedDevCount : instrument.devices.m_iDevCount;
}

} // namespace

std::chrono::milliseconds PollPauseFor(unsigned processorCount)
{
    if (processorCount <= 1)
        return 100ms;
    if (processorCount == 2)
        return 60ms;
    return processorCount <= 4 ? 30ms : 2ms;
}

CaptureLoop::CaptureLoop(const AcquisitionLinks& links, Arming& arming, const Worker& thread,
                         std::chrono::milliseconds pollPause)
    : m_links(links), m_instrument(links.instrument), m_hardware(links.hardware), m_arming(arming), m_thread(thread),
      m_iPollSleepMs(pollPause), m_logFiles(links), m_roll(links, arming, thread, m_logFiles), m_processor(links)
{
}

void CaptureLoop::AcquisitionLoop()
{
    m_links.host.SetPriority(BasePriority(m_instrument));
    m_autoFrame = false;
    m_iStackMismatch = 0;
    RestartFrameCount();
    m_links.shell.Post(UM_SET_MODE, kShownPage, m_instrument.panel.iFlowFunc == PanelPage::Trigger);
    ReleaseKeys();

    while (!m_thread.StopRequested())
    {
        m_logFiles.SaveIfAsked();
        if (m_instrument.roll.m_fRollMode)
            RunRoll();
        else
            RunTriggered();
        m_hardware.KivStop();
    }
    m_logFiles.SaveIfAsked();
    m_logFiles.Discard();
}

void CaptureLoop::RunRoll()
{
    RunControl& run = m_instrument.run;
    m_stoppedBeforeRoll = run.m_fStopped.load();
    ApplyHardwareChange(m_links, m_arming);
    m_instrument.frame.m_fFrameValid = false;
    m_instrument.roll.m_iRollIndex = 0;

    m_links.controls.SetRollMode(true);
    m_roll.Run();
    m_links.host.SetPriority(BasePriority(m_instrument));
    m_links.controls.SetRollMode(false);

    // Leaving roll mode always runs. The panel asks for that with a toggle, which is only right when stopped.
    run.m_fRunStopRequest = false;
    run.m_fStopped = false;
    // Neither was sent while the stream ran.
    ApplyRelays(m_instrument, m_hardware);
    ApplyTriggerLevel(m_instrument, m_hardware);
    // Nor what was set while the stream stood still: the ranges of a replayed recording, and the time base that
    // leaving roll mode has just restored (which, in the zoom window, is the view's alone).
    if (!m_instrument.view.m_fZoom)
        SendTimeDiv(m_hardware, m_instrument.timeBase.i64TimeDiv);
    ApplyVoltDivs(m_instrument, m_hardware);
}

void CaptureLoop::RunTriggered()
{
    for (int unit = 0; unit < m_instrument.devices.m_iDevCount; ++unit)
        m_hardware.KivFlyMode(unit, false);
    const bool stopped = m_instrument.run.m_fStopped;
    if (!stopped)
        m_arming.Rearm(m_autoFrame);
    m_instrument.run.m_iRunState = stopped ? RunState::Stop : RunState::Armed;

    while (!m_thread.StopRequested() && !m_instrument.roll.m_fRollMode)
        Cycle();
}

void CaptureLoop::Cycle()
{
    // A logger file is shown as a stopped roll run; one that is refused leaves the run as it is.
    if (m_instrument.logger.m_fLogLoadRequest)
    {
        if (m_links.files.CanLoadLogFile())
            m_instrument.roll.m_fRollMode = true;
        else
            m_instrument.logger.m_fLogLoadRequest = false;
    }
    const StackStatus units = Poll();
    if (TakeRunStop(units))
        return ToggleRunStop();
    if (m_instrument.run.m_fStopped || m_instrument.run.IsInStop())
        return IdleInStop();
    if (RearmIfAsked())
        return;

    CheckStackCable(units);
    const RunState state = StateOf(units[0], m_instrument.devices.IsOnBoardCal());
    if (!IsFrameReady(units))
        return WaitForFrame(state);

    if (ShowRunState(state) && state == RunState::Transferring)
        m_links.shell.Invalidate(m_instrument.hitAreas.runStateText);
    const auto start = std::chrono::steady_clock::now();
    TakeFrame();
    RefreshScrollBar(m_instrument, m_links.shell);
    Announce();
    if (m_instrument.devices.m_fDemo)
        m_thread.Pause(DemoPauseAfter(std::chrono::steady_clock::now() - start));
}

CaptureLoop::StackStatus CaptureLoop::Poll()
{
    StackStatus units{};
    for (int unit = 0; unit < LiveUnitCount(m_instrument); ++unit)
        units[unit] = m_hardware.KivGetHwPara(unit);
    return units;
}

bool CaptureLoop::TakeRunStop(const StackStatus& units)
{
    const bool requested = m_instrument.run.m_fRunStopRequest.exchange(false);
    return requested || std::ranges::any_of(std::span(units).first(kUnitsWithKey),
                                            [](const UnitStatus& unit) { return unit.Has(UnitStatus::kRunStopKey); });
}

void CaptureLoop::ToggleRunStop()
{
    if (m_instrument.run.m_fStopped)
        Run();
    else
        Stop();
    Announce();
    m_thread.Pause(kKeyBouncePause);
    ReleaseKeys();
}

void CaptureLoop::Run()
{
    RunControl& run = m_instrument.run;
    ApplyHardwareChange(m_links, m_arming);
    RestartFrameCount();
    m_links.controls.SendAcquireSettings();
    ApplyVoltDivs(m_instrument, m_hardware); // changes made in Stop were not sent
    m_autoFrame = false;

    if (m_arming.Rearm(m_autoFrame))
    {
        // The state first: whoever sees the flag change finds the state that goes with it.
        run.m_iRunState = RunState::Armed;
        run.m_fStopped = false;
        return;
    }
    m_links.shell.ShowMessage("Memory Not Enough!");
    m_arming.UseShortestRecord();
}

void CaptureLoop::Stop()
{
    m_hardware.KivStop();
    m_instrument.run.m_iRunState = RunState::Stop;
    m_instrument.run.m_fStopped = true;
}

// Nothing on the screen changes by itself in Stop. The screen is painted again where a progress bar has gone, and
// after the user pressed something, which may have changed a setting that the screen or the panel shows.
void CaptureLoop::IdleInStop()
{
    RunControl& run = m_instrument.run;
    bool changed = run.m_lUserPresses.exchange(0) != 0;
    if (run.progressShown && !run.reportRunning)
    {
        m_links.shell.SendProgress(ProgressOp::Close);
        changed = changed || !run.progressShown;
    }
    m_instrument.remote.m_bRemoteStatus |= RemoteState::kWaveformReady;
    if (changed && !run.progressShown)
        Announce();
    m_thread.Pause(kStopPollPeriod);
}

bool CaptureLoop::RearmIfAsked()
{
    RunControl& run = m_instrument.run;
    // A single shot must not be the frame that was already under way when it was asked for.
    SinglePhase armOnce = SinglePhase::ArmOnce;
    const bool freshShot = run.m_iSinglePhase.compare_exchange_strong(armOnce, SinglePhase::LastFrame);
    if (run.m_lRearmRequests.exchange(0) == 0 && !freshShot)
        return false;

    if (m_instrument.devices.IsOnBoardCal())
        m_hardware.KivForceTrig();
    m_hardware.KivStop();
    m_arming.Rearm(m_autoFrame);
    return true;
}

void CaptureLoop::CheckStackCable(const StackStatus& units)
{
    const int unitCount = m_instrument.devices.m_iDevCount;
    const auto busy = std::ranges::count_if(units, &UnitStatus::IsBusy);
    if (busy == 0 || busy == unitCount)
    {
        m_iStackMismatch = 0;
        return;
    }
    if (++m_iStackMismatch % kMismatchesPerWarning == 0)
        m_links.shell.ShowMessage("Please connect the stack cable");
    m_thread.Pause(kStackMismatchPause);
}

bool CaptureLoop::IsFrameReady(const StackStatus& units) const
{
    const TriggerRecord& trigger = m_instrument.KvTrig;
    if (trigger.captureMode == AcquireMode::Equivalent)
        return !units[0].IsBusy();
    // The trigger travels round the stack, so the unit before its source is the last to finish.
    const int unitCount = m_instrument.devices.m_iDevCount;
    return !units[(trigger.SourceUnit() + unitCount - 1) % unitCount].IsBusy();
}

void CaptureLoop::WaitForFrame(RunState state)
{
    // Between the frames of a quick run the state of the last one stays on show, instead of flickering.
    if (std::chrono::steady_clock::now() - m_lastAnnounced >= kIdleRefreshPeriod)
    {
        ShowRunState(state);
        if (!m_instrument.run.progressShown)
            Announce();
    }
    m_thread.Pause(m_iPollSleepMs);
}

void CaptureLoop::TakeFrame()
{
    RunControl& run = m_instrument.run;
    if (!m_instrument.devices.IsOnBoardCal())
        m_hardware.KivStop();
    m_instrument.display.m_fClearWave = false;

    const bool highResolution = m_instrument.acquire.iTrCapture == AcquireMode::HighResolution;
    if (!m_arming.ReadFrame(highResolution ? kReadHighResolution : 0))
    {
        // The capture was ended from outside, and no other will come by itself.
        ShowRunState(RunState::Auto);
        run.RequestRearm();
        m_thread.Pause(kIdleRefreshPeriod);
        return;
    }

    ++run.m_iFrameCount;
    m_autoFrame = m_instrument.frame.m_AcqBlock.IsAutoTriggered();
    ShowRunState(m_autoFrame ? RunState::Auto : RunState::Triggered);
    m_processor.Process(!m_autoFrame, m_arming.TakeChanged());
    m_instrument.frame.m_iFramePhase = (m_instrument.frame.m_iFramePhase + 1) % kFramePhases;
    ArmNextFrame();
}

void CaptureLoop::ArmNextFrame()
{
    RunControl& run = m_instrument.run;
    if (m_instrument.KvTrig.mode == TriggerMode::Single)
    {
        m_instrument.view.m_fViewChanged = true;
        if (run.m_iSinglePhase != SinglePhase::ArmOnce) // else Single was chosen during this frame
            Stop();
        return;
    }

    SinglePhase lastFrame = SinglePhase::LastFrame;
    if (run.m_iSinglePhase.compare_exchange_strong(lastFrame, SinglePhase::None))
        m_instrument.view.m_fViewChanged = true;

    if (m_instrument.frame.m_AcqBlock.sampleRate >= kLowestFastRate)
    {
        m_arming.Rearm(m_autoFrame);
        return;
    }
    Announce();
    m_thread.Pause(kPauseBeforeSlowArming);
    m_arming.Rearm(m_autoFrame);
    m_thread.Pause(kPauseAfterSlowArming);
}

void CaptureLoop::Announce()
{
    ++m_instrument.run.m_lNewFrames;
    m_links.shell.InvalidateAll();
    m_links.shell.Send(UM_SET_MODE, kShownPage);
    m_links.shell.UpdateNow();
    m_lastAnnounced = std::chrono::steady_clock::now();
}

void CaptureLoop::RestartFrameCount()
{
    m_instrument.run.m_iFrameCount = 0;
    m_instrument.run.m_tCaptureStart = SecondsNow();
}

void CaptureLoop::ReleaseKeys()
{
    for (int unit = 0; unit < LiveUnitCount(m_instrument); ++unit)
        m_hardware.KivClearHotKey(unit);
}

bool CaptureLoop::ShowRunState(RunState state)
{
    Atomic<RunState>& shown = m_instrument.run.m_iRunState;
    RunState previous = shown;
    return previous != RunState::Stop && previous != state && shown.compare_exchange_strong(previous, state);
}

} // namespace kiv
