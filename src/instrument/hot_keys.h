// The hot-key table: which key runs which action.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kiv
{

// The numbers index the stored table.
enum class HotKeyAction
{
    Help,
    LoadSetup1, // to 4
    LoadSetupExtension = 5,
    SaveSetup1, // to 4
    SaveSetupExtension = 10,
    ClearSetup1, // to 4
    ClearSetup = 15,
    ClearSetupExtension,
    AlwaysOnTop,
    RunStop,
    AutoSet,
    SetTo50Percent,
    ForceTrigger,
    Channel1, // to 6
    TimeZoomIn = 28,
    TimeZoomOut,
    VoltZoomIn,
    VoltZoomOut,
    TriggerPage, // + PanelPage
    LoggerMode = 40,
    ClearWaveform,
    Zoom,
    DecodeOnOff,
    DecodeSetup,
    Undo,
    ToggleCaptureCount,
    ResetCaptureCount,
    AwgDialog,
    MoveToTrigger,
    MoveToLeftCursor,
    MoveToRightCursor,
    ExportToWord,
    ExportToExcel,
    ExportToText,
    ExportToBitmap,

    AwgCalibration = 100,
    WriteEeprom,
    ShowTemperature,
    ToggleDragWindow,
    ToggleSaveRawData,
    ToggleEtsHopping,
    InternalCalibration,
};

inline constexpr int kHotKeyCount = 128;
inline constexpr int kUserActionCount = 56;
inline constexpr int kFirstEngineeringAction = 100;
inline constexpr int kEngineeringActionCount = 7;

inline constexpr std::int32_t kHotKeyCodeMask = 0xFF;        // the virtual-key code; 0 is no key
inline constexpr std::int32_t kHotKeyHardwareButton = 0x100; // the unit's own button
inline constexpr std::int32_t kHotKeyShift = 1;
inline constexpr std::int32_t kHotKeyCtrl = 2;
inline constexpr std::int32_t kHotKeyAlt = 4;

using HotKeyWords = std::array<std::int32_t, kHotKeyCount>;

HotKeyWords DefaultHotKeyValues();
HotKeyWords DefaultHotKeyStates();

struct HotKeys
{
    HotKeyWords iKeyValue = DefaultHotKeyValues(); // key word per action
    HotKeyWords iKeyState = DefaultHotKeyStates(); // modifiers per action
};

// Empty for a number that has no action.
std::string_view HotKeyActionName(int action);

// Gives the actions that came with version 1.3.0.15 their default keys.
void UpgradeHotKeys(HotKeys& keys);

} // namespace kiv
