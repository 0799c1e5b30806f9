// The UTILITY page with its two sub-pages: language, calibration, logger, files, network, pass/fail and the windows.

#include "instrument/factory_calibration.h"
#include "instrument/wo_sys.h"
#include "panel/core/pages/lists.h"

#include <algorithm>

namespace kiv
{
namespace
{

// An item of two fixed lines.
template <TextId label, TextId value, std::uint32_t valueState = 0>
PanelItem ShowFixed(const PanelContext&)
{
    return {Plain(label), Plain(value) | valueState};
}

const char* StopOrStart(bool running)
{
    return running ? "Stop" : "Start";
}

void RunIfStopped(Instrument& instrument)
{
    if (instrument.run.IsInStop())
        instrument.run.m_fRunStopRequest = true;
}

void PauseRolling(Instrument& instrument)
{
    if (instrument.roll.m_fRollMode && !instrument.run.IsInStop())
        instrument.run.m_fRunStopRequest = true;
}

// ---- Language ----

// Each in its own language, whichever is in force; in the order of kLanguages.
constexpr std::array kLanguageNames{"繁體中文", "简体中文", "English", "Español", "Français"};

PanelItem ShowLanguage(const PanelContext&)
{
    const auto place = std::ranges::find(kLanguages, woSys::CurrentLanguage()) - kLanguages.begin();
    return {Plain("Languages"), Box(EntryAt(kLanguageNames, place))};
}

void PressLanguage(const PanelContext& panel, const Press&)
{
    const Choice choice = ChooseText(panel, 0, Wordings(kLanguageNames.begin(), kLanguageNames.end()));
    if (!choice)
        return;
    woSys::ApplyLanguage(kLanguages[*choice]);
    panel.host.window.OnLanguageChanged();
}

// ---- Calibration ----

PanelItem ShowFactorySetting(const PanelContext&)
{
    return {Plain(TextId::Factory) | PANEL_LOGGER_OFF, Plain(TextId::FactorySetting) | PANEL_LOGGER_OFF};
}

void PressFactorySetting(const PanelContext& panel, const Press&)
{
    if (panel.instrument.logger.m_fLoggerMode)
        return;
    const BoxStyle style = BoxStyle::YesNo | BoxStyle::Information;
    if (panel.shell.ShowMessage("Are you sure(Y/N)?", style, "Factory Setting") == BoxAnswer::Yes)
        LoadFactoryCalibration(panel.instrument, panel.hardware, 0);
}

PanelItem ShowCalibration(const PanelContext& panel)
{
    const TextId action = panel.instrument.calibration.m_fCalibrating ? TextId::Stop : TextId::Start;
    return {Plain(TextId::Calibration) | PANEL_LOGGER_OFF, Box(action) | PANEL_LOGGER_OFF};
}

void PressCalibration(const PanelContext& panel, const Press&)
{
    CalibrationState& calibration = panel.instrument.calibration;
    if (panel.instrument.logger.m_fLoggerMode)
        return;
    calibration.m_fCalibrating = !calibration.m_fCalibrating;
    panel.shell.Post(calibration.m_fCalibRunning ? UM_ABORT_CALIBRATION : UM_START_CALIBRATION);
}

// ---- Logger ----

void StartLogger(const PanelContext& panel)
{
    LoggerState& logger = panel.instrument.logger;
    if (!panel.host.dialogs.Run(PanelDialog::Logger))
        return;
    RunIfStopped(panel.instrument);
    if (logger.m_iLoggerTrigMode == LoggerTrigMode::Interval)
    {
        logger.m_fLoggerIntervalDue = false;
        panel.shell.StartTimer(TIMER_QUICKSAVE_INTERVAL, logger.iLoggerDuration);
    }
    logger.m_fLoggerMode = true;
    panel.instrument.run.RequestRearm();
}

// The capture loop writes the recording.
void AskWhereToSaveRecording(const PanelContext& panel)
{
    LoggerState& logger = panel.instrument.logger;
    const bool asText = logger.iRollLoggerFileType == RollLoggerFileType::Text;
    if (const auto file = panel.host.window.AskFile(asText ? PanelFile::LoggerTextToSave : PanelFile::LoggerToSave))
    {
        logger.m_strLogFile.Set(*file);
        logger.m_fLogSaveRequest = true;
    }
}

void StopLogger(const PanelContext& panel)
{
    PauseRolling(panel.instrument);
    if (panel.instrument.roll.m_fRollMode)
        AskWhereToSaveRecording(panel);
    panel.shell.StopTimer(TIMER_QUICKSAVE_INTERVAL);
    panel.instrument.logger.m_fLoggerMode = false;
}

PanelItem ShowLogger(const PanelContext& panel)
{
    return {Plain(TextId::Logger), Box(StopOrStart(panel.instrument.logger.m_fLoggerMode))};
}

void PressLogger(const PanelContext& panel, const Press&)
{
    if (panel.instrument.logger.m_fLoggerMode)
        StopLogger(panel);
    else
        StartLogger(panel);
}

// ---- Export and import ----

// These commands share their numbers with their texts.
void ChooseCommand(const PanelContext& panel, int place, Command first, Command last)
{
    const int count = static_cast<int>(last) - static_cast<int>(first) + 1;
    TrigSelParams list = TextList(panel.instrument, place, TextsFrom(static_cast<TextId>(first), count));
    list.width.reset();
    if (const Choice choice = Choose(panel, list))
        panel.shell.PostCommand(static_cast<Command>(static_cast<int>(first) + *choice));
}

void PressExport(const PanelContext& panel, const Press&)
{
    ChooseCommand(panel, 0, Command::HardCopy, Command::ExportKiv);
}

void PressImport(const PanelContext& panel, const Press&)
{
    if (!panel.instrument.logger.m_fLoggerMode)
        ChooseCommand(panel, 5, Command::ImportLogger, Command::ImportKiv);
}

// ---- TCP/IP ----

void StartViewer(const PanelContext& panel)
{
    RemoteState& remote = panel.instrument.remote;
    panel.host.remote.PushLocalState();
    remote.m_fClientStatePending = true;
    panel.hardware.KivStop();
    panel.host.capture.RequestCaptureStop();
    panel.shell.StartTimer(TIMER_CLIENT_POLL, remote.m_iClientPollMs);
}

void SwitchNetworkOff(const PanelContext& panel)
{
    RemoteState& remote = panel.instrument.remote;
    remote.m_fClientOn = false;
    if (!remote.m_fServerRole)
    {
        panel.host.remote.PopLocalState();
        panel.shell.StopTimer(TIMER_CLIENT_POLL);
        panel.shell.Post(UM_START_ACQUISITION);
    }
    panel.host.remote.StopWebServer();
}

void SwitchNetworkOn(const PanelContext& panel)
{
    RemoteState& remote = panel.instrument.remote;
    if (panel.host.dialogs.Run(PanelDialog::Tcpip))
    {
        remote.m_fClientOn = true;
        if (!remote.m_fServerRole)
            StartViewer(panel);
        else if (!panel.host.remote.StartWebServer())
            SwitchNetworkOff(panel);
    }
    else
        panel.shell.Beep(BoxStyle::Error);
    panel.EndPress();
    panel.shell.InvalidateAll();
}

PanelItem ShowTcpIp(const PanelContext& panel)
{
    return {Plain("TCP/IP"), Box(OnOrOff(panel.instrument.remote.m_fClientOn)) | PANEL_ROLL_OFF | PANEL_LOGGER_OFF};
}

void PressTcpIp(const PanelContext& panel, const Press&)
{
    if (panel.instrument.logger.m_fLoggerMode)
        return;
    if (panel.instrument.remote.m_fClientOn)
        SwitchNetworkOff(panel);
    else
        SwitchNetworkOn(panel);
}

// ---- Second sub-page ----

template <int firstItem>
void TurnPage(const PanelContext& panel, const Press&)
{
    panel.instrument.panel.iFuncUtlStart = firstItem;
}

// The dialog talks to the unit, which a running stream would disturb.
void PressProductInformation(const PanelContext& panel, const Press&)
{
    Instrument& instrument = panel.instrument;
    const RunState before = instrument.run.m_iRunState;
    PauseRolling(instrument);
    panel.host.dialogs.Run(PanelDialog::PdInfo);
    if (instrument.roll.m_fRollMode && instrument.run.m_iRunState != before)
        instrument.run.m_fRunStopRequest = true;
}

void StartPassFail(const PanelContext& panel)
{
    if (!AnyLoaded(panel.instrument.references))
        panel.shell.ShowMessage("No reference waveform.");
    else if (panel.host.dialogs.Run(PanelDialog::PassFail))
    {
        panel.shell.Send(UM_BUILD_PASSFAIL_MASK);
        panel.SelectCurrentChannel();
        RunIfStopped(panel.instrument);
        panel.instrument.passFail.m_fPassFailOn = true;
    }
}

PanelItem ShowPassFail(const PanelContext& panel)
{
    return {Plain(TextId::PassFail), Box(StopOrStart(panel.instrument.passFail.m_fPassFailOn))};
}

void PressPassFail(const PanelContext& panel, const Press&)
{
    PassFailState& passFail = panel.instrument.passFail;
    if (passFail.m_fPassFailOn)
        passFail.m_fPassFailOn = false;
    else
        StartPassFail(panel);
    passFail.m_fPassFailMask = false;
}

PanelItem ShowVoltmeter(const PanelContext& panel)
{
    if (!panel.instrument.devices.IsOnBoardCal())
        return {{}, Box("")};
    return {Plain("Digital VoltMeter"), Box(TextId::Start)};
}

void PressVoltmeter(const PanelContext& panel, const Press&)
{
    panel.host.analysis.ToggleVoltmeter();
}

PanelItem ShowVisaMonitor(const PanelContext&)
{
    return {Plain("VISA Monitor"), Box(TextId::Start)};
}

void PressVisaMonitor(const PanelContext& panel, const Press&)
{
    panel.host.remote.ShowVisaMonitor(true);
}

void PressCustomize(const PanelContext& panel, const Press&)
{
    const bool pausesCapture = panel.instrument.devices.m_fDemo && !panel.instrument.remote.IsClient();
    if (pausesCapture)
        panel.shell.Send(UM_STOP_ACQUISITION);
    panel.host.dialogs.Run(PanelDialog::KivConfig);
    if (pausesCapture)
        panel.shell.Send(UM_START_ACQUISITION);
}

int FirstItem(const PanelState& state)
{
    return state.iFuncUtlStart == 0 ? 0 : kPanelItemCount;
}

constexpr ItemRow kItems[] = {
    {UtilityItem::Language, ShowLanguage, PressLanguage},
    {UtilityItem::FactorySetting, ShowFactorySetting, PressFactorySetting},
    {UtilityItem::Calibration, ShowCalibration, PressCalibration},
    {UtilityItem::Logger, ShowLogger, PressLogger},
    {UtilityItem::Export, ShowFixed<TextId::ExportData, TextId::Select>, PressExport},
    {UtilityItem::Import, ShowFixed<TextId::ImportData, TextId::Select>, PressImport},
    {UtilityItem::TcpIp, ShowTcpIp, PressTcpIp},
    {UtilityItem::Launch, ShowFixed<TextId::Launch, TextId::Setting, PANEL_BOX | PANEL_ROLL_OFF>,
     OpenDialog<PanelDialog::TrigLaunch>},
    {UtilityItem::NextPage, ShowFixed<TextId::PageSelect, TextId::NextPage, PANEL_BOX>, TurnPage<kPanelItemCount>},

    {UtilityItem::ProductInformation, ShowFixed<TextId::Product, TextId::Information>, PressProductInformation},
    {UtilityItem::PassFail, ShowPassFail, PressPassFail},
    {UtilityItem::HotKeys, ShowFixed<TextId::HotKey, TextId::Setting>, OpenDialog<PanelDialog::HotKey>},
    {UtilityItem::Voltmeter, ShowVoltmeter, PressVoltmeter},
    {UtilityItem::VisaMonitor, ShowVisaMonitor, PressVisaMonitor},
    {UtilityItem::OnlineUpdate, ShowFixed<TextId::OnlineUpdate, TextId::Start>},
    {UtilityItem::Customize, ShowFixed<TextId::Customize, TextId::Configuration>, PressCustomize},
    {UtilityItem::PriorPage, ShowFixed<TextId::PageSelect, TextId::PriorPage, PANEL_BOX>, TurnPage<0>},
};

} // namespace

const PageDescription kUtilityPage{.items = kItems, .firstItem = FirstItem};

} // namespace kiv
