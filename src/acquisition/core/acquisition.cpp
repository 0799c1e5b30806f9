#include "acquisition/core/acquisition.h"

#include "acquisition/core/arming.h"
#include "acquisition/core/autoset/auto_set.h"
#include "acquisition/core/calibration/calibration.h"
#include "acquisition/core/capture_loop.h"
#include "acquisition/core/defaults.h"
#include "acquisition/core/inputs.h"
#include "acquisition/core/review.h"
#include "acquisition/core/worker.h"
#include "base/format.h"
#include "base/local_time.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <optional>

namespace kiv
{
namespace
{

void SendWholeSetUp(Instrument& instrument, HardwareLibrary& hardware)
{
    const int channelCount = instrument.devices.ChannelCount();
    SendValue(hardware, SettingCode::ScreenWidth, instrument.layout.Columns());
    SendValue(hardware, SettingCode::ScreenHeight, instrument.layout.Rows());
    SendTimeDiv(hardware, instrument.timeBase.i64TimeDiv);
    SendVoltDivs(hardware, channelCount, instrument.channels.imvVoltDiv);
    SendGrounds(hardware, channelCount, instrument.channels.iGnd);
    SendTrigger(hardware, instrument.KvTrig);
    if (instrument.devices.m_fDemo)
        SendDemoGenerators(hardware, instrument.acquire.KvDemo);
}

} // namespace

struct Acquisition::Parts
{
    Parts(const AcquisitionLinks& links, const AcquisitionOptions& options)
        : arming(links), loop(links, arming, captureThread, PollPauseFor(options.processorCount)),
          captureThread(options.speed), serviceThread(options.speed)
    {
    }

    Arming arming;
    CaptureLoop loop;

    // These three belong to the user-interface thread.
    bool closing = false;
    bool stopPending = false; ///< a UM_STOP_ACQUISITION waits for the capture thread
    /// Set while an auto-set, its undo slot saved, waits for the capture thread: whether it is to end in Stop.
    std::optional<bool> autoSetEndsStopped;

    // Last, so that they end before anything that they use.
    Worker captureThread;
    Worker serviceThread; ///< auto-set or calibration
};

Acquisition::Acquisition(const AcquisitionLinks& links, const AcquisitionOptions& options)
    : m_links(links), m_parts(std::make_unique<Parts>(links, options))
{
}

Acquisition::~Acquisition() = default;

// ---- The capture thread ----

void Acquisition::OnStartAcquisition()
{
    const Worker& thread = m_parts->captureThread;
    // Auto-set and calibration ask for the capture themselves when they end.
    if (m_parts->closing || IsInService() || (thread.IsRunning() && !thread.StopRequested()))
        return;
    if (!thread.HasEndedSoon() || m_parts->stopPending)
        return m_links.shell.Post(UM_START_ACQUISITION);

    SendWholeSetUp(m_links.instrument, m_links.hardware);
    m_links.shell.StartTimer(TIMER_NEW_DATA, kNewDataPeriodMs);
    m_parts->captureThread.Start([this] {
        m_links.instrument.run.m_fCapturing = true;
        m_parts->loop.AcquisitionLoop();
        m_links.instrument.run.m_fCapturing = false;
    });
    m_links.shell.Repaint();
}

void Acquisition::OnStopAcquisition()
{
    m_parts->stopPending = !HasCaptureEnded();
    if (m_parts->stopPending)
        m_links.shell.Post(UM_STOP_ACQUISITION);
    else if (!IsInService())
        m_links.hardware.KivStop();
}

bool Acquisition::IsCaptureThreadAlive() const
{
    return m_parts->captureThread.IsRunning();
}

void Acquisition::RequestCaptureStop()
{
    m_parts->captureThread.RequestStop();
}

bool Acquisition::HasCaptureEnded()
{
    RequestCaptureStop();
    return m_parts->captureThread.HasEndedSoon();
}

// ---- Auto-set and calibration ----

bool Acquisition::IsInService() const
{
    return m_links.instrument.autoSet.m_fAutoSetRunning || m_links.instrument.calibration.m_fCalibRunning;
}

bool Acquisition::IsHardwareFree()
{
    return HasCaptureEnded() && m_parts->serviceThread.HasEndedSoon();
}

void Acquisition::OnStartAutoSet(bool showHintAgain)
{
    Instrument& instrument = m_links.instrument;
    std::optional<bool>& endsStopped = m_parts->autoSetEndsStopped;
    if (m_parts->closing || IsInService())
        return endsStopped.reset();
    if (showHintAgain)
        instrument.autoSet.fAutoSetMsg = true;

    if (!endsStopped)
    {
        endsStopped =
            instrument.run.m_fStopped || (instrument.roll.m_fRollMode && m_parts->loop.WasStoppedBeforeRoll());
        instrument.files.m_i64SetupTime[kUndoSetupSlot] = SecondsNow();
        m_links.files.SaveSetupSlot(kUndoSetupSlot);
    }
    if (!IsHardwareFree())
        return m_links.shell.Post(UM_START_AUTOSET);

    ApplyHardwareChange();
    PrepareAutoSet(m_links);
    instrument.run.m_fStopped = *std::exchange(endsStopped, std::nullopt);
    instrument.autoSet.m_fAutoSetRunning = true;
    if (!m_parts->serviceThread.Start([this] { AutoSet(m_links, m_parts->arming, m_parts->serviceThread); }))
    {
        instrument.autoSet.m_fAutoSetRunning = false;
        m_links.files.RecallSetup(kUndoSetupSlot);
        m_links.shell.Post(UM_START_ACQUISITION);
    }
    m_links.shell.Repaint();
}

void Acquisition::OnAbortAutoSet()
{
    if (m_links.instrument.autoSet.m_fAutoSetRunning)
        m_parts->serviceThread.RequestStop();
}

void Acquisition::OnStartCalibration()
{
    CalibrationState& calibration = m_links.instrument.calibration;
    if (calibration.m_fCalibRunning)
        return;
    if (m_links.instrument.devices.m_fDemo || m_parts->closing || IsInService())
    {
        m_links.shell.Beep();
        return ForgetCalibrationRequest(m_links);
    }
    if (!IsHardwareFree())
        return m_links.shell.Post(UM_START_CALIBRATION);

    ApplyHardwareChange();
    calibration.m_pCalibText.Set({});
    calibration.m_fCalibrating = true;
    calibration.m_fCalibRunning = true;
    if (!m_parts->serviceThread.Start([this] { Calibrate(m_links, m_parts->serviceThread); }))
    {
        ForgetCalibrationRequest(m_links);
        m_links.shell.Post(UM_START_ACQUISITION);
    }
    m_links.shell.Post(UM_SET_MODE, kShownPage, true);
}

void Acquisition::OnAbortCalibration()
{
    if (m_links.instrument.calibration.m_fCalibRunning)
        m_parts->serviceThread.RequestStop();
}

// ---- The end ----

bool Acquisition::OnUnitRemoved()
{
    if (std::exchange(m_parts->closing, true))
        return false;
    m_parts->serviceThread.RequestStop();
    RequestCaptureStop();

    Instrument& instrument = m_links.instrument;
    for (int unit = 0; unit < instrument.devices.m_iDevCount; ++unit)
        SendValue(m_links.hardware, SettingCode::UnitRemoved, unit);
    instrument.run.m_iRunState = RunState::Stop;
    if (instrument.run.progressShown)
        m_links.shell.SendProgress(ProgressOp::Close);
    m_links.shell.InvalidateAll();
    return true;
}

bool Acquisition::StopWorkers()
{
    m_parts->closing = true;
    m_parts->serviceThread.RequestStop();
    return IsHardwareFree();
}

// ---- The hardware and the settings ----

bool Acquisition::ArmCapture(bool autoFrame, bool full)
{
    return IsInService() || m_parts->arming.ArmCapture(autoFrame, full);
}

bool Acquisition::OnApplyTriggerLevel(std::intptr_t which, std::intptr_t value)
{
    // Auto-set and calibration move the comparators themselves, and apply the levels when they end.
    if (IsInService())
        return false;

    Instrument& instrument = m_links.instrument;
    const int unit = instrument.KvTrig.SourceUnit();
    const bool onBoardCal = instrument.devices.m_fOnBoardCal[unit];
    if (!onBoardCal && which != kApplyStoredLevels)
    {
        m_links.hardware.KivThreshold(unit, static_cast<std::uint16_t>(which), kDacKind, static_cast<int>(value));
        return false;
    }
    if (!onBoardCal && instrument.remote.IsClient())
    {
        const int input = InputOf(instrument.KvTrig.SourceChannel());
        if (!instrument.remote.m_fClientStatePending)
            m_links.host.SendServerRequest(Format("KIV=3 %d %d", input, instrument.channels.i64VoltThres[input]));
        return true;
    }
    ApplyTriggerLevel(instrument, m_links.hardware);
    return false;
}

bool Acquisition::SetRelay(int unit, Relay relay, int value)
{
    Instrument& instrument = m_links.instrument;
    m_parts->arming.MarkChanged();
    if (!instrument.roll.m_fRollMode)
        return m_links.hardware.KivRelay(unit, relay, value) != 0;
    if (!instrument.run.IsInStop())
        instrument.run.RequestRearm();
    return true;
}

void Acquisition::SetUpInputs()
{
    kiv::SetUpInputs(m_links);
}

void Acquisition::ApplyHardwareChange()
{
    kiv::ApplyHardwareChange(m_links, m_parts->arming);
}

void Acquisition::RestoreLiveSettings()
{
    kiv::RestoreLiveSettings(m_links.instrument);
}

void Acquisition::ResetToDefaults(bool withNames)
{
    kiv::ResetToDefaults(m_links, withNames);
}

} // namespace kiv
