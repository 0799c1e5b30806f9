#include "panel/core/keys.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/local_time.h"
#include "hwapi/hardware_calls.h"
#include "instrument/frame_view.h"
#include "instrument/view_geometry.h"
#include "instrument/wo_sys.h"
#include "panel/core/setting_steps.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

enum VirtualKey : int
{
    kEscape = 0x1B,
    kLeft = 0x25,
    kUp = 0x26,
    kRight = 0x27,
    kDown = 0x28,
};

constexpr std::int32_t kHighestDacCode = 4095;

// The decoder that a bus trigger type implies; any other type decodes I2C.
Bus BusOfTrigger(TriggerType type)
{
    using enum TriggerType;
    switch (type)
    {
    case Can:
        return Bus::Can;
    case Uart:
        return Bus::Uart;
    case Lin:
        return Bus::Lin;
    case Profibus:
        return Bus::Profibus;
    case Arinc429:
        return Bus::Arinc429;
    case MilStd1553:
        return Bus::MilStd1553;
    case Usb:
        return Bus::Usb;
    case Spi:
        return Bus::Spi;
    default:
        return Bus::I2c;
    }
}

bool Matches(const HotKeys& keys, int action, const KeyPress& press)
{
    return press.key != 0 && keys.iKeyState[action] == press.modifiers &&
           (keys.iKeyValue[action] & kHotKeyCodeMask) == press.key;
}

} // namespace

// ---- Navigation ----

void KeyInput::OnKeyNavigate(const KeyPress& press)
{
    const bool shift = (press.modifiers & kHotKeyShift) != 0;
    switch (press.key)
    {
    case kLeft:
    case kRight:
        MoveView(press.key, shift);
        break;
    case kUp:
    case kDown:
        TrimOffsetConverter(press.key, shift);
        break;
    case kEscape:
        if (Context().instrument.logger.m_fLoggerMode)
            LeaveLogger();
        break;
    default:
        break;
    }
}

void KeyInput::MoveView(int key, bool shift)
{
    Instrument& instrument = Context().instrument;
    const std::int64_t span = GetScreenSpan(instrument, Of::View);
    const std::int64_t period = instrument.timeBase.m_i64SamplePeriod;
    const bool rolling = instrument.roll.m_fRollMode;
    const std::int64_t length =
        rolling ? instrument.roll.m_iRollLength.load() : LiveFrameView(instrument).Block().sampleCount;
    const std::int64_t duration = SaturatingMul(period, length);
    // 12 of every 512 samples are not part of the record.
    const std::int64_t counted = SaturatingMul(length - 12 * (length / 512), period);
    const bool atSixteenth = instrument.devices.m_iModelCode == ModelCode::Software512K && length == 524'288;

    std::int64_t& position = instrument.view.m_i64HorzPos;
    const std::int64_t step = shift ? span : period;
    if (key == kLeft)
    {
        position = SaturatingAdd(position, step);
        const std::int64_t upper = rolling ? duration - span : atSixteenth ? counted / 16 : counted / 2;
        position = std::min(position, upper);
    }
    else
    {
        position = SaturatingAdd(position, -step);
        const std::int64_t lower = rolling ? 0 : atSixteenth ? -counted / 16 * 15 : -counted / 2;
        position = std::max(position, lower);
    }
    RecalcViewWindow(instrument, Context().shell);
    Context().shell.Invalidate(instrument.layout.m_rcScope);
    InvalidateWide(Context().shell, instrument.layout.m_rcHorzBar);
    Context().shell.UpdateNow();
}

void KeyInput::TrimOffsetConverter(int key, bool shift)
{
    Instrument& instrument = Context().instrument;
    if (!instrument.engineering.m_fEngineering)
        return;
    const int channel = instrument.channels.iCurCh;
    const int step = (shift ? 10 : 1) * (key == kUp ? 1 : -1);
    std::int32_t& code = instrument.engineering.g_iDacWork[channel];
    code = std::clamp(code + step, 0, kHighestDacCode);
    Context().hardware.KivThreshold(channel / 2, channel % 2 + 1, 1, code);
}

void KeyInput::LeaveLogger()
{
    const PanelPage page = Context().instrument.panel.iFlowFunc;
    m_panel.OnUtilityItem(UtilityItem::Logger);
    m_panel.BuildPanelPage(page);
    Context().shell.Invalidate(Context().instrument.layout.m_rcPanel);
}

// ---- Hot keys ----

bool KeyInput::OnHotKeyAction(const KeyPress& press)
{
    Instrument& instrument = Context().instrument;
    const HotKeys& keys = instrument.hotKeys;
    std::optional<int> action;
    for (int entry = 0; entry < kUserActionCount && !action; ++entry)
    {
        if (Matches(keys, entry, press))
            action = entry;
    }
    if (action)
        RunAction(*action);
    else if (instrument.engineering.m_fEngineering)
    {
        for (int entry = kFirstEngineeringAction; entry < kFirstEngineeringAction + kEngineeringActionCount; ++entry)
        {
            if (Matches(keys, entry, press))
            {
                action = entry;
                RunEngineeringAction(entry);
                break;
            }
        }
    }
    if (!action)
    {
        if (press.rightCtrl && press.key == kEngineeringChordKey)
            ToggleEngineeringMode();
        return false;
    }
    // A stopped screen gets no new frame to show the change.
    if (instrument.run.m_fStopped)
        Context().shell.Repaint();
    return true;
}

void KeyInput::OnTemperatureTimer()
{
    constexpr double kDegreesPerStep = 0.0625;
    Instrument& instrument = Context().instrument;
    HardwareLibrary& hardware = Context().hardware;
    // No rate yet in the first second, nor when the clock was set back since the count started.
    const std::int64_t elapsed = SecondsNow() - instrument.run.m_tCaptureStart;
    const double rate =
        elapsed > 0 ? static_cast<double>(instrument.run.m_iFrameCount) / static_cast<double>(elapsed) : 0.0;
    int counted = 0;
    const int frames = hardware.KivHwInfo(0, InfoSelector::FrameCounter, &counted);
    const std::array<double, 4> extremes = instrument.engineering.m_dEngMonitor.Get();
    instrument.display.temperatureText =
        Format("%d X1=%3.2f N1=%3.2f X2=%3.2f N2=%3.2f %3.2f  %3.2f\u00B0C", frames, extremes[0], extremes[1],
               extremes[2], extremes[3], rate, hardware.KivTemperature() * kDegreesPerStep);
    const Layout& layout = instrument.layout;
    constexpr int kBandHeight = 60;
    Context().shell.Invalidate(
        {layout.m_rcWave.left, layout.m_rcWave.bottom, layout.m_rcScope.right, layout.m_rcWave.bottom + kBandHeight});
}

std::filesystem::path KeyInput::HelpFile() const
{
    const std::filesystem::path folder = m_window.ProgramFolder();
    const Language language = woSys::CurrentLanguage();
    const char* name = language == Language::English             ? "enKiv.chm"
                       : language == Language::ChineseSimplified ? "cnKiv.chm"
                                                                 : "twKiv.chm";
    std::error_code error;
    if (!std::filesystem::exists(folder / name, error))
        name = "twKiv.chm";
    return folder / name;
}

void KeyInput::RunAction(int action)
{
    const PanelContext& panel = Context();
    Instrument& instrument = panel.instrument;
    Shell& shell = panel.shell;
    using enum HotKeyAction;
    const auto first = [action](HotKeyAction group) { return action - static_cast<int>(group); };
    const auto slotItem = [](int place) {
        return static_cast<SaveRecallItem>(static_cast<int>(SaveRecallItem::Setup1) + place);
    };

    if (const int place = first(LoadSetup1); place >= 0 && place < 4)
        return RunSetupSlot(slotItem(place), SetupType::Recall);
    if (const int place = first(SaveSetup1); place >= 0 && place < 4)
        return RunSetupSlot(slotItem(place), SetupType::Save);
    if (const int place = first(ClearSetup1); place >= 0 && place < 4)
        return RunSetupSlot(slotItem(place), SetupType::Delete);
    if (const int channel = first(Channel1); channel >= 0 && channel < 6)
        return m_window.ClickAt(instrument.layout.channelButtons[channel].TopLeft());
    if (const int page = first(TriggerPage); page >= 0 && page < 8)
    {
        m_panel.BuildPanelPage(static_cast<PanelPage>(page));
        return shell.Repaint();
    }

    switch (static_cast<HotKeyAction>(action))
    {
    case Help:
        return m_window.OpenHelp(HelpFile());
    case LoadSetupExtension:
    case SaveSetupExtension:
    case ClearSetup: {
        const SetupKeyMode mode = action == static_cast<int>(LoadSetupExtension)   ? SetupKeyMode::Recall
                                  : action == static_cast<int>(SaveSetupExtension) ? SetupKeyMode::Save
                                                                                   : SetupKeyMode::Delete;
        instrument.files.m_iSetupKeyMode = mode;
        return m_window.AskSetupKey();
    }
    case ClearSetupExtension:
        return ClearAllSetups();
    case AlwaysOnTop:
        instrument.display.m_fTopMost = !instrument.display.m_fTopMost;
        return m_window.SetTopMost(instrument.display.m_fTopMost);
    case RunStop:
        return shell.PostCommand(Command::RunStop, kNotifyLeftClick);
    case AutoSet:
        return shell.PostCommand(Command::AutoSet, kNotifyLeftClick);
    case SetTo50Percent:
        return shell.PostCommand(Command::SetTo50Percent, kNotifyLeftClick);
    case ForceTrigger:
        return shell.PostCommand(Command::ForceTrigger, kNotifyLeftClick);
    case TimeZoomIn:
    case TimeZoomOut:
        m_panel.StepSetting(
            Scale::TimeBase(),
            Step::Move(action == static_cast<int>(TimeZoomIn) ? StepDirection::Up : StepDirection::Down));
        shell.Invalidate(instrument.hitAreas.timeBaseText);
        return shell.UpdateNow();
    case VoltZoomIn:
    case VoltZoomOut:
        m_panel.StepSetting(
            Scale::VoltDiv(instrument.channels.iCurCh),
            Step::Move(action == static_cast<int>(VoltZoomIn) ? StepDirection::Down : StepDirection::Up));
        shell.Invalidate(instrument.hitAreas.channelScaleText[instrument.channels.iCurCh]);
        return shell.UpdateNow();
    case LoggerMode:
        return ToggleLogger();
    case ClearWaveform:
        instrument.display.m_fClearWave = !instrument.display.m_fClearWave;
        return shell.Repaint();
    case Zoom:
        if (instrument.devices.IsOnBoardCal() && !instrument.roll.m_fRollMode)
            shell.PostCommand(Command::Zoom, kNotifyLeftClick);
        return;
    case DecodeOnOff:
        return ToggleDecoding();
    case DecodeSetup:
        return RunDecodeSetup();
    case Undo:
        return panel.host.files.RecallSetup(kUndoSetupSlot);
    case ToggleCaptureCount:
    case ResetCaptureCount:
        // The DISPLAY page has no such item: it is only shown.
        m_panel.BuildPanelPage(PanelPage::Display);
        return shell.Repaint();
    case AwgDialog: {
        const int unit = instrument.channels.iCurCh / 2;
        if (instrument.devices.m_fOnBoardCal[unit])
            panel.hardware.KivSetting(SettingCode::ShowGenerator, unit, reinterpret_cast<void*>(shell.WindowHandle()));
        return;
    }
    case MoveToTrigger:
    case MoveToLeftCursor:
    case MoveToRightCursor:
        return MoveViewTo(action);
    case ExportToWord:
        return shell.Post(UM_WORD_REPORT);
    case ExportToExcel:
        return shell.Post(UM_EXCEL_REPORT);
    case ExportToText:
        return shell.Post(UM_EXPORT, 0, static_cast<std::intptr_t>(Command::ExportText));
    case ExportToBitmap:
        return shell.Post(UM_EXPORT, 0, static_cast<std::intptr_t>(Command::ExportBitmap));
    default:
        return;
    }
}

void KeyInput::RunEngineeringAction(int action)
{
    Instrument& instrument = Context().instrument;
    EngineeringState& engineering = instrument.engineering;
    switch (static_cast<HotKeyAction>(action))
    {
    case HotKeyAction::AwgCalibration:
        return m_window.ShowAwgCalibration();
    case HotKeyAction::ShowTemperature:
        engineering.m_fShowTemperature = !engineering.m_fShowTemperature;
        Context().hardware.KivHwInfo(0, InfoSelector::ShowTemperature,
                                     reinterpret_cast<void*>(std::intptr_t{engineering.m_fShowTemperature}));
        return;
    case HotKeyAction::ToggleDragWindow:
        instrument.pointer.m_fNoWindowDrag = !instrument.pointer.m_fNoWindowDrag;
        return;
    case HotKeyAction::ToggleSaveRawData:
        engineering.m_fSaveRawData = !engineering.m_fSaveRawData;
        return;
    case HotKeyAction::ToggleEtsHopping:
        engineering.g_fEtsHopping = !engineering.g_fEtsHopping;
        return;
    default: // writing the EEPROM and the internal calibration are not offered
        return;
    }
}

void KeyInput::ToggleEngineeringMode()
{
    Instrument& instrument = Context().instrument;
    EngineeringState& engineering = instrument.engineering;
    HardwareLibrary& hardware = Context().hardware;
    engineering.m_fEngineering = !engineering.m_fEngineering;
    const bool on = engineering.m_fEngineering;
    hardware.KivSetting(SettingCode::Engineering, on ? 1 : 0, nullptr);
    const PerChannel<std::int32_t>& stored = instrument.calibration.iDacOfs;
    if (!instrument.devices.IsOnBoardCal())
    {
        if (on)
            engineering.g_iDacWork = stored;
        else
        {
            for (int unit = 0; unit < instrument.devices.m_iDevCount; ++unit)
            {
                hardware.KivThreshold(unit, 1, 1, stored[2 * unit]);
                hardware.KivThreshold(unit, 2, 1, stored[2 * unit + 1]);
            }
        }
    }
    if (on)
        Context().shell.StartTimer(TIMER_TEMPERATURE, kTemperaturePeriodMs);
    else
        Context().shell.StopTimer(TIMER_TEMPERATURE);
}

void KeyInput::RunSetupSlot(SaveRecallItem item, SetupType type)
{
    SetupType& setupType = Context().instrument.panel.iSetupType;
    const SetupType saved = setupType;
    setupType = type;
    // The page shown stays as the slot left it: a recall ends on the TRIGGER page that applying the setup has made
    // current, whichever page was up when the key was pressed.
    m_panel.OnSaveRecallItem(item, Button::Left, Panel::ShowPage::No);
    setupType = saved;
    m_panel.BuildPanelPage();
}

void KeyInput::ClearAllSetups()
{
    constexpr int kFirstExtensionSlot = 4;
    const PanelContext& panel = Context();
    if (panel.shell.ShowMessage("Do you want to clear all setups(y/n)?", BoxStyle::YesNo, Shell::kDefaultCaption) !=
        BoxAnswer::Yes)
        return;
    // The auto-set's undo slot goes too: nothing is left to undo to.
    for (int slot = kFirstExtensionSlot; slot < kSetupSlotCount; ++slot)
    {
        panel.host.files.DeleteSetupSlot(slot);
        panel.instrument.files.m_i64SetupTime[slot] = 0;
    }
}

void KeyInput::ToggleLogger()
{
    Instrument& instrument = Context().instrument;
    LoggerState& logger = instrument.logger;
    if (logger.m_fLoggerMode)
        return LeaveLogger();
    if (!logger.fLoggerQuick)
        return;
    if (instrument.run.IsInStop())
        instrument.run.m_fRunStopRequest = true;
    if (!instrument.roll.m_fRollMode)
    {
        const bool timed = instrument.KvTrig.mode == TriggerMode::Auto;
        logger.m_iLoggerTrigMode = timed ? LoggerTrigMode::Interval : LoggerTrigMode::EveryTrigger;
        if (timed)
            Context().shell.StartTimer(TIMER_QUICKSAVE_INTERVAL, logger.iLoggerDuration);
    }
    logger.m_fLoggerMode = true;
    m_panel.BuildPanelPage();
    Context().shell.Invalidate(instrument.layout.m_rcPanel);
    instrument.run.RequestRearm();
}

void KeyInput::ToggleDecoding()
{
    Instrument& instrument = Context().instrument;
    Bus& bus = instrument.decode.iCurDecode[0];
    bus = bus != Bus::None ? Bus::None : BusOfTrigger(instrument.KvTrig.type);
    m_panel.BuildPanelPage();
    Context().shell.InvalidateAll();
}

void KeyInput::RunDecodeSetup()
{
    const PanelContext& panel = Context();
    panel.instrument.decode.m_iDecodeSlot = 0;
    panel.host.dialogs.Run(PanelDialog::Decode);
    panel.host.analysis.UpdateReportWindow();
}

void KeyInput::MoveViewTo(int action)
{
    Instrument& instrument = Context().instrument;
    const Cursors& cursors = instrument.cursors;
    const bool toCursor = action != static_cast<int>(HotKeyAction::MoveToTrigger);
    if (toCursor && !cursors.ShowsTimePair())
        return;
    const std::int64_t span = GetScreenSpan(instrument, Of::View);
    const std::int64_t duration = GetRecordDuration(instrument, Of::Record);
    const std::int64_t lowest = (span >> 1) - (duration >> 1);
    const std::int64_t highest = (duration >> 1) - (span >> 1);
    const auto [earlier, later] = std::minmax(cursors.i64CsrTime[0], cursors.i64CsrTime[1]);
    const std::int64_t target = action == static_cast<int>(HotKeyAction::MoveToTrigger) ? instrument.KvTrig.positionPs
                                : action == static_cast<int>(HotKeyAction::MoveToLeftCursor) ? earlier
                                                                                             : later;
    std::int64_t& position = instrument.view.m_i64HorzPos;
    position = -target;
    if (position < lowest)
        position = lowest;
    else if (position > highest)
        position = highest;
    RecalcViewWindow(instrument, Context().shell);
    InvalidateWide(Context().shell, instrument.layout.m_rcHorzBar);
    Context().shell.Invalidate(instrument.layout.m_rcScope);
    Context().shell.UpdateNow();
}

// ---- Names ----

std::string FormatKeyName(std::int32_t keyValue, std::int32_t modifiers, char (*characterOf)(int key))
{
    static constexpr std::array<const char*, 16> kPadNames{
        "NUMPAD0", "NUMPAD1", "NUMPAD2", "NUMPAD3", "NUMPAD4", "NUMPAD5", "NUMPAD6", "NUMPAD7",
        "NUMPAD8", "NUMPAD9", "PAD_*",   "PAD_+",   "|",       "PAD_-",   "PAD_.",   "PAD_/"};
    static constexpr std::array<const char*, 16> kNavigationNames{
        "SPACE", "PRIOR",  "NEXT",  "END",     "HOME",     "LEFT",   "UP",     "RIGHT",
        "DOWN",  "SELECT", "PRINT", "EXECUTE", "SNAPSHOT", "INSERT", "DELETE", "HELP"};
    constexpr int kFirstPadKey = 0x60;
    constexpr int kF1 = 0x70;
    constexpr int kF24 = 0x87;
    constexpr int kSpace = 0x20;
    constexpr int kEnter = 0x0D;

    std::string text;
    if (keyValue == 0)
        return text;
    if ((keyValue & kHotKeyHardwareButton) != 0)
    {
        if ((keyValue & kHotKeyCodeMask) == 0)
            return "HW Button";
        text = "HW Button or ";
    }
    const int key = keyValue & kHotKeyCodeMask;
    if ((modifiers & kHotKeyAlt) != 0)
        text += "Alt + ";
    if ((modifiers & kHotKeyCtrl) != 0)
        text += "Ctrl + ";
    if ((modifiers & kHotKeyShift) != 0)
        text += "Shift + ";

    if (key >= kFirstPadKey && key < kF1)
        text += kPadNames[key - kFirstPadKey];
    else if (key >= kF1 && key <= kF24)
        text += "F" + std::to_string(key - kF1 + 1);
    else if (key >= kSpace && key < kSpace + 16)
        text += kNavigationNames[key - kSpace];
    else if (key == kEnter)
        text += "Enter";
    else if (const char character = characterOf(key); character != 0)
        text += character;
    return text;
}

} // namespace kiv
