#include "panel/core/commands.h"

#include "base/format.h"
#include "display/core/skin_layout.h"
#include "files/core/logger_signature.h"
#include "instrument/view_geometry.h"
#include "panel/core/area_commands.h"
#include "panel/core/pages/lists.h"
#include "panel/core/pages/pages.h"
#include "panel/core/setting_steps.h"
#include "panel/core/setup_slots.h"

#include <algorithm>

namespace kiv
{
namespace
{

Rect ButtonArea(const Instrument& instrument, Command command)
{
    return SkinLayoutFor(instrument.layout.iWinSize).AreaOf(command);
}

// ---- The buttons ----

void RunStop(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    if (instrument.autoSet.m_fAutoSetRunning)
        panel.shell.Post(UM_ABORT_AUTOSET);
    else if (instrument.calibration.m_fCalibRunning)
        panel.shell.Post(UM_ABORT_CALIBRATION);
    else
    {
        if (!instrument.run.m_fStopped && !panel.host.capture.IsCaptureThreadAlive() && !instrument.remote.IsClient())
            panel.shell.Post(UM_START_ACQUISITION);
        instrument.run.m_fRunStopRequest = true;
        panel.Mirror("KIV=6 0");
    }
}

// On units with bus triggers the right third of the AutoSet button drops a list down. Empty when that is cancelled.
std::optional<AutoSetKind> ChooseAutoSetKind(const PanelContext& panel)
{
    const Instrument& instrument = panel.instrument;
    const Rect button = ButtonArea(instrument, Command::AutoSet);
    const Rect arrow{button.right - button.Width() / 3, button.top, button.right, button.bottom};
    if (!arrow.Contains(instrument.pointer.m_ptLast) || !instrument.devices.OffersAutoSetKinds())
        return AutoSetKind::Plain;

    TrigSelParams list = TextList(instrument, 2, {"Default", "CAN", "I2C", "UART"});
    list.anchor = button.TopLeft();
    list.selectOnButtonDown = true;
    const Choice kind = Choose(panel, list);
    return kind ? std::optional(static_cast<AutoSetKind>(*kind)) : std::nullopt;
}

void LeaveRollModeForAutoSet(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    if (instrument.roll.fAutoRoll)
        StepSetting(panel, Scale::TimeBase(), Step::To(kFastestTimeDiv));
    else
        instrument.roll.m_fRollMode = false;
}

void AutoSet(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    if (instrument.calibration.m_fCalibRunning)
        return;
    if (const std::optional<AutoSetKind> kind = ChooseAutoSetKind(panel))
    {
        instrument.autoSet.m_iAutoSetKind = *kind;
        if (instrument.roll.m_fRollMode)
            LeaveRollModeForAutoSet(panel);
        panel.shell.Post(instrument.autoSet.m_fAutoSetRunning ? UM_ABORT_AUTOSET : UM_START_AUTOSET);
    }
    panel.EndPress();
}

void ForceTrigger(const PanelContext& panel)
{
    if (!panel.instrument.roll.m_fRollMode)
        panel.hardware.KivForceTrig();
}

void HardCopy(const PanelContext& panel)
{
    panel.shell.Post(UM_HARD_COPY);
    panel.shell.Post(UM_REPAINT);
}

template <StepDirection direction>
void StepTime(const PanelContext& panel)
{
    StepSetting(panel, Scale::TimeBase(), Step::Move(direction));
    InvalidateWide(panel.shell, panel.instrument.layout.m_rcHorzBar);
    panel.shell.Invalidate(ButtonArea(panel.instrument, Command::TimeDivKnob));
}

template <StepDirection direction>
void StepVolts(const PanelContext& panel)
{
    StepSetting(panel, Scale::VoltDiv(panel.instrument.channels.iCurCh), Step::Move(direction));
    panel.shell.Invalidate(ButtonArea(panel.instrument, Command::VoltDivKnob));
}

void Minimize(const PanelContext& panel)
{
    panel.host.window.Minimize();
}

void Close(const PanelContext& panel)
{
    panel.shell.PostClose();
}

// ---- Export and import ----

template <UserMessage message, std::intptr_t lParam = 0>
void Post(const PanelContext& panel)
{
    panel.shell.Post(message, 0, lParam);
}

template <SetupFileScope scope>
void SaveSetupFile(const PanelContext& panel)
{
    if (const auto file = panel.host.window.AskFile(PanelFile::SetupToSave))
        panel.host.files.ExportSetupFile(*file, scope);
}

template <SetupFileScope scope>
void LoadSetupFile(const PanelContext& panel)
{
    const auto file = panel.host.window.AskFile(PanelFile::SetupToLoad);
    if (!file)
        return;
    panel.host.files.ImportSetupFile(*file, scope);
    PressItem(panel, PanelPage::Trigger, TriggerItem::Type, {.choice = static_cast<int>(panel.instrument.KvTrig.type)});
    panel.shell.InvalidateAll();
}

// The capture loop reads the file, and then shows it in roll mode.
void ImportLogger(const PanelContext& panel)
{
    const auto file = panel.host.window.AskFile(PanelFile::LoggerToImport);
    const std::optional<bool> isLoggerFile = file ? HasLoggerSignature(*file) : std::nullopt;
    if (!isLoggerFile)
        return;
    if (!*isLoggerFile)
    {
        panel.shell.ShowMessage("This is NOT roll mode log file!", BoxStyle::Ok, "KIV");
        return;
    }
    panel.instrument.logger.m_strLogFile.Set(*file);
    panel.instrument.logger.m_fLogLoadRequest = true;
}

void ImportKiv(const PanelContext& panel)
{
    panel.host.files.LoadKivFile();
}

// ---- The marked area ----

void MeasureArea(const PanelContext& panel)
{
    if (MarkAreaSamples(panel.instrument))
        panel.host.analysis.ShowAreaMeasurement();
}

template <bool show>
void ShowMonitor(const PanelContext& panel)
{
    panel.host.remote.ShowVisaMonitor(show);
}

// ---- The table ----

using Action = void (*)(const PanelContext&);

struct CommandRow
{
    Command command;
    Action onLeftClick;
    Action otherwise = nullptr; // a right click, a menu or a picker
};

constexpr CommandRow Always(Command command, Action action)
{
    return {command, action, action};
}

template <Command command>
constexpr CommandRow Export()
{
    return Always(command, Post<UM_EXPORT, static_cast<std::intptr_t>(command)>);
}

constexpr StepDirection kUp = StepDirection::Up;
constexpr StepDirection kDown = StepDirection::Down;

constexpr CommandRow kCommands[] = {
    {Command::Minimize, Minimize},
    {Command::Close, Close},
    {Command::RunStop, RunStop},
    {Command::AutoSet, AutoSet},
    {Command::ForceTrigger, ForceTrigger},
    {Command::HardCopyButton, HardCopy},
    {Command::SetTo50Percent, SetLevelTo50Percent},
    {Command::Zoom, ToggleZoomWindow},

    {Command::TimeDivKnob, StepTime<kDown>, StepTime<kUp>},
    {Command::IncTime, StepTime<kUp>},
    {Command::DecTime, StepTime<kDown>},
    {Command::VoltDivKnob, StepVolts<kUp>, StepVolts<kDown>},
    {Command::IncVolt, StepVolts<kDown>},
    {Command::DecVolt, StepVolts<kUp>},

    Always(Command::HardCopy, Post<UM_HARD_COPY>),
    Always(Command::Preview, Post<UM_PRINT_PREVIEW>),
    Always(Command::ExportWord, Post<UM_WORD_REPORT>),
    Always(Command::ExportExcel, Post<UM_EXCEL_REPORT, kExcelWorkbook>),
    Always(Command::ExportHtml, Post<UM_EXCEL_REPORT, kExcelHtml>),
    Always(Command::ExportClipboard, Post<UM_COPY_SCREEN>),
    Always(Command::ExportCurrentSetup, SaveSetupFile<SetupFileScope::Current>),
    Always(Command::ExportAllSetups, SaveSetupFile<SetupFileScope::All>),
    Export<Command::ExportCsv>(),
    Export<Command::ExportText>(),
    Export<Command::ExportMatlab>(),
    Export<Command::ExportTsv>(),
    Export<Command::ExportWav>(),
    Export<Command::ExportBitmap>(),
    Export<Command::ExportFft>(),
    Export<Command::ExportKiv>(),

    Always(Command::ImportLogger, ImportLogger),
    Always(Command::ImportCurrentSetup, LoadSetupFile<SetupFileScope::Current>),
    Always(Command::ImportAllSetups, LoadSetupFile<SetupFileScope::All>),
    Always(Command::ImportKiv, ImportKiv),

    Always(Command::AreaMeasure, MeasureArea),
    Always(Command::AreaSetOffset, FitOffsetToArea),
    Always(Command::AreaFitWaveform, FitTimeBaseToArea),

    Always(Command::ShowMonitor, ShowMonitor<true>),
    Always(Command::ExitMonitor, ShowMonitor<false>),
};

void RunFromTable(const PanelContext& panel, Command command, unsigned notification)
{
    const auto* row = std::ranges::find(kCommands, command, &CommandRow::command);
    if (row == std::end(kCommands))
        return;
    if (const Action action = notification == kNotifyLeftClick ? row->onLeftClick : row->otherwise)
        action(panel);
}

// ---- Commands that come in numbered groups ----

template <typename First>
std::optional<int> PlaceInGroup(Command command, First first, int count)
{
    const int place = static_cast<int>(command) - static_cast<int>(first);
    return place >= 0 && place < count ? std::optional(place) : std::nullopt;
}

void OnSetupKey(const PanelContext& panel, unsigned character)
{
    const std::optional<int> slot = SetupSlotOfKey(character);
    if (!slot)
        return;
    switch (panel.instrument.files.m_iSetupKeyMode)
    {
    case SetupKeyMode::Recall:
        if (RecallFromSlot(panel, *slot) && panel.instrument.engineering.m_fEngineering)
            panel.host.files.SendInstrumentLine(*slot);
        break;
    case SetupKeyMode::Save:
        SaveToSlot(panel, *slot);
        break;
    case SetupKeyMode::Delete:
        ClearSlot(panel, *slot);
        break;
    }
}

// False for any command but those of the measurement menus.
bool OnMeasureMenuCommand(const PanelContext& panel, Command command)
{
    MeasureState& measure = panel.instrument.measure;
    if (const auto type = PlaceInGroup(command, kFirstMeasureId, kLastMeasureId - kFirstMeasureId + 1))
        measure.iMeasureFunc = kFirstMeasureId + *type;
    else if (const auto entry = PlaceInGroup(command, kRemoveMeasurementCommand, kMeasureListSize))
        measure.iMeasure[*entry] = {};
    else if (const auto tag = PlaceInGroup(command, kRemoveTagCommand, kMeasureListSize))
        measure.iMeasureTag[*tag] = {};
    else
        return false;

    panel.instrument.pointer.m_iDragMode = DragMode::None;
    BuildPanelPage(panel, PanelPage::Measure);
    panel.Repaint();
    return true;
}

void OnPageButton(const PanelContext& panel, PanelPage page, unsigned notification)
{
    if (page == PanelPage::Acquire && notification == kNotifyLeftClick && panel.instrument.devices.m_fDemo)
        page = PanelPage::Demo;
    BuildPanelPage(panel, page);
    panel.Repaint();
    panel.Mirror(Format("KIV=4 %d", page));
}

void OnPanelItemCommand(const PanelContext& panel, int item, unsigned notification)
{
    if (notification == kNotifyLeftClick)
        OnFuncListItem(panel, item, Button::Left);
    else if (notification == kNotifyRightClick)
        OnFuncListItem(panel, item, Button::Right);
}

} // namespace

void OnCommand(const PanelContext& panel, Command command, unsigned notification)
{
    if (panel.instrument.run.reportRunning)
        return;

    if (command == Command::SetupKey)
        OnSetupKey(panel, notification);
    else if (const auto item = PlaceInGroup(command, Command::FirstPanelItem, kPanelItemCount))
        OnPanelItemCommand(panel, *item, notification);
    else if (const auto page = PlaceInGroup(command, Command::TriggerPage, kPanelPageCount))
        OnPageButton(panel, static_cast<PanelPage>(*page), notification);
    else if (!OnMeasureMenuCommand(panel, command))
        RunFromTable(panel, command, notification);
}

} // namespace kiv
