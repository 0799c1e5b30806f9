#include "app/acquisition_wiring.h"

#include "app/kiv_dlg.h"
#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"
#include "files/core/logger/logger_files.h"
#include "panel/core/setting_steps.h"
#include "panel/dialogs/value_dialogs.h"
#include "widgets/time_splash.h"
#include "win/system.h"

namespace kiv
{
namespace
{

// The auto-set thread has the user-interface thread deal with windows.
constexpr UINT kSuspendVoltmeterMessage = WM_APP + 0x20; // wParam non-zero: hide it
constexpr UINT kUndoHintMessage = WM_APP + 0x21;

} // namespace

AcquisitionWiring::AcquisitionWiring(CKivDlg& main)
    : Acquisition({main.m_instrument, main.m_hardware, main.m_shell, main.m_LogMap, *this, *this, *this, *this}),
      m_main(main), m_awgCal(main.m_hardware)
{
    Routes& routes = main.m_routes;
    routes.OnMessage(UM_START_ACQUISITION, [this] {
        m_deviceWatch.RegisterDeviceNotifications(m_main, m_main.m_hardware, m_main.m_instrument.devices.m_iDevCount);
        OnStartAcquisition();
    });
    routes.OnMessage(UM_STOP_ACQUISITION, [this] { OnStopAcquisition(); });
    routes.OnMessage(UM_START_AUTOSET, [this] { OnStartAutoSet(win::IsKeyDown(VK_CONTROL)); });
    routes.OnMessage(UM_ABORT_AUTOSET, [this] { OnAbortAutoSet(); });
    routes.OnMessage(UM_START_CALIBRATION, [this] { OnStartCalibration(); });
    routes.OnMessage(UM_ABORT_CALIBRATION, [this] { OnAbortCalibration(); });
    routes.OnMessage(UM_APPLY_TRIGGER_LEVEL, [this](const win::Message& message) -> win::Reply {
        return OnApplyTriggerLevel(static_cast<std::intptr_t>(message.wParam), message.lParam);
    });
    routes.OnMessage(WM_DEVICECHANGE, [this](const win::Message& message) { OnDeviceChange(message); });
    routes.OnMessage(WM_ACTIVATE, [this](const win::Message& message) {
        OnActivate(message);
        return win::Reply();
    });
    routes.OnMessage(kUndoHintMessage, [this] { RunUndoHint(); });
    routes.OnMessage(kSuspendVoltmeterMessage, [this](const win::Message& message) {
        m_voltmeterWasVisible = m_main.m_analysis.ShowVoltmeter(message.wParam == 0 && m_voltmeterWasVisible);
    });
}

void AcquisitionWiring::ShowAwgCalibration()
{
    m_awgCal.Open(m_main);
}

void AcquisitionWiring::OnDestroy()
{
    m_deviceWatch.Unregister();
    RestoreLiveSettings();
}

void AcquisitionWiring::OnDeviceChange(const win::Message& message)
{
    constexpr std::chrono::seconds kCountdown{8};
    constexpr Size kBoxSize{320, 80};
    if (!DeviceWatch::ReportsUnit(message) || !OnUnitRemoved())
        return;
    m_main.m_shell.DismissWorkerDialogs(); // a calibration's instructions, say: the worker is to stop
    TimeSplash("Error", "USB Disconnect! Program will be shutdowned.", kCountdown, kBoxSize).DoModal(m_main);
    SetCursorPos(0, 0); // so that a late click on the box's button hits nothing
    m_main.m_shell.PostClose();
}

void AcquisitionWiring::OnActivate(const win::Message& message)
{
    if (LOWORD(message.wParam) == WA_ACTIVE)
        m_main.m_shell.Repaint();
}

void AcquisitionWiring::RunUndoHint()
{
    MsgInfo("Press Ctrl+Z to return previous setting.\r\nPress Ctrl+AutoSet to show this message box.",
            m_main.m_instrument.autoSet.fAutoSetMsg)
        .DoModal(m_main);
}

// ---- ScaleControls ----

void AcquisitionWiring::SetRollMode(bool on)
{
    m_main.m_panel.SetRollMode(on);
}

void AcquisitionWiring::SendAcquireSettings()
{
    m_main.m_panel.OnAcquireItem(AcquireItem::None);
}

void AcquisitionWiring::SetTimeDiv(std::int64_t timeDiv)
{
    StepViewTimeBase(m_main.m_panel.Context(), Step::To(timeDiv));
}

void AcquisitionWiring::ResendChannel(int channel)
{
    m_main.m_panel.StepSetting(Scale::Ground(channel), Step::Resend());
    m_main.m_panel.StepSetting(Scale::VoltDiv(channel), Step::Resend());
}

// ---- FrameConsumers ----

void AcquisitionWiring::DecodeFrame()
{
    m_main.m_bus.Bridge().DecodeFrame();
}

void AcquisitionWiring::PrepareSpectrum(int sampleCount)
{
    if (m_main.m_analysis.fft.WantsToGrowTo(sampleCount))
        m_main.m_shell.Send(UM_START_FFT, 0, sampleCount);
}

void AcquisitionWiring::UpdateMeasurements()
{
    m_main.m_analysis.measurements.UpdateMeasurements();
}

void AcquisitionWiring::EvaluatePassFail()
{
    m_main.m_analysis.passFail.EvaluatePassFail();
}

void AcquisitionWiring::OnChannelCountChanged()
{
    m_main.m_analysis.measurements.Configure();
}

// ---- CaptureFiles ----

void AcquisitionWiring::QuickSave()
{
    m_main.m_files.quickSaver.QuickSave();
}

void AcquisitionWiring::SaveLogFile(std::filesystem::path& rawFile)
{
    kiv::SaveLogFile(m_main.m_files.links, rawFile);
}

void AcquisitionWiring::LoadLogFile(std::filesystem::path& rawFile)
{
    kiv::LoadLogFile(m_main.m_files.links, rawFile);
}

void AcquisitionWiring::SaveSetupSlot(int slot)
{
    m_main.m_files.setups.SaveSetupSlot(slot);
}

void AcquisitionWiring::RecallSetup(int slot)
{
    m_main.m_files.setups.RecallSetup(slot);
}

// ---- AcquisitionHost ----

void AcquisitionWiring::SetPriority(CapturePriority priority)
{
    constexpr std::array kLevels{THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_HIGHEST};
    SetThreadPriority(GetCurrentThread(), kLevels[static_cast<std::size_t>(priority)]);
}

void AcquisitionWiring::LaunchProgram(std::string_view commandLine)
{
    // Unquoted, a path with blanks would start whichever program its first words name.
    const bool isFileName = PathExists(PathFromUtf8(commandLine));
    WinExec(ToAnsi(isFileName ? Format("\"%s\"", commandLine) : commandLine).c_str(), SW_SHOWNA);
}

void AcquisitionWiring::SendServerRequest(std::string_view request)
{
    m_main.m_web.SendServerRequest(request, WebWiring::RequestKind::Command);
}

void AcquisitionWiring::SuspendVoltmeter(bool suspended)
{
    m_main.Send(kSuspendVoltmeterMessage, suspended);
}

void AcquisitionWiring::ShowUndoHint()
{
    m_main.Post(kUndoHintMessage);
}

} // namespace kiv
