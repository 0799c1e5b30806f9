#include "instrument/hot_keys.h"

namespace kiv
{
namespace
{

constexpr std::int32_t FunctionKey(int number)
{
    constexpr std::int32_t kF1 = 0x70;
    return kF1 + number - 1;
}

struct Action
{
    std::string_view name;
    std::int32_t key = 0;
    std::int32_t modifiers = 0;
};

constexpr std::array<Action, kUserActionCount> kUserActions{{
    {"Help", FunctionKey(1)},
    {"Load Setup 1", FunctionKey(2)},
    {"Load Setup 2", FunctionKey(3)},
    {"Load Setup 3", FunctionKey(4)},
    {"Load Setup 4", FunctionKey(5)},
    {"Load Setup Extension"},
    {"Save Setup 1"},
    {"Save Setup 2"},
    {"Save Setup 3"},
    {"Save Setup 4"},
    {"Save Setup Extension"},
    {"Clear Setup 1"},
    {"Clear Setup 2"},
    {"Clear Setup 3"},
    {"Clear Setup 4"},
    {"Clear Setup"},
    {"Clear Setup Extension"},
    {"Always On Top(Toggle)", 'T', kHotKeyCtrl},
    {"Run/Stop", kHotKeyHardwareButton},
    {"Auto Set"},
    {"Set to 50%"},
    {"Force Trigger"},
    {"CH1"},
    {"CH2"},
    {"CH3"},
    {"CH4"},
    {"CH5"},
    {"CH6"},
    {"Time Zoom In"},
    {"Time Zoom Out"},
    {"Volt Zoom In"},
    {"Volt Zoom Out"},
    {"Trigger"},
    {"Display"},
    {"Cursor"},
    {"Measurement"},
    {"Utility"},
    {"Save/Recall"},
    {"Acquire"},
    {"Demo"},
    {"Logger Mode", 'L', kHotKeyCtrl},
    {"Clear Waveform"},
    {"Zoom", 'Z'},
    {"Decode Enable/Disable", 'D'},
    {"Decode Setup", 'D', kHotKeyCtrl},
    {"Undo", 'Z', kHotKeyCtrl},
    {"Toggle Capture Count", 'C', kHotKeyCtrl},
    {"Reset Capture Count", 'C'},
    {"AWG Dialog", 'G', kHotKeyCtrl},
    {"Move To Trig Pos.", 'T'},
    {"Move To L Cursor Pos", '1'},
    {"Move To R Cursor Pos", '2'},
    {"Export to Word"},
    {"Export to Excel"},
    {"Export to Text"},
    {"Export to Bitmap"},
}};

constexpr std::array<Action, kEngineeringActionCount> kEngineeringActions{{
    {"Awg Calibration", 'B', kHotKeyCtrl},
    {"Wirte EEPROM", FunctionKey(4), kHotKeyCtrl},
    {"Show Temperature", FunctionKey(5), kHotKeyCtrl},
    {"Toggle Drag Window", FunctionKey(9), kHotKeyCtrl},
    {"Toggle Save Raw Data", FunctionKey(8), kHotKeyCtrl},
    {"Toggle ETS Frequency Hopping", 'X', kHotKeyCtrl},
    {"Internal Calibration", 'N', kHotKeyCtrl},
}};

Action ActionAt(int number)
{
    if (number >= 0 && number < kUserActionCount)
        return kUserActions[number];
    if (number >= kFirstEngineeringAction && number < kFirstEngineeringAction + kEngineeringActionCount)
        return kEngineeringActions[number - kFirstEngineeringAction];
    return {};
}

HotKeyWords Column(std::int32_t Action::* word)
{
    HotKeyWords words{};
    for (int number = 0; number < kHotKeyCount; ++number)
        words[number] = ActionAt(number).*word;
    return words;
}

void BindDefaults(HotKeys& keys, HotKeyAction first, HotKeyAction last)
{
    for (int number = static_cast<int>(first); number <= static_cast<int>(last); ++number)
    {
        const Action action = ActionAt(number);
        keys.iKeyValue[number] = action.key;
        if (action.modifiers != 0)
            keys.iKeyState[number] = action.modifiers;
    }
}

} // namespace

HotKeyWords DefaultHotKeyValues()
{
    return Column(&Action::key);
}

HotKeyWords DefaultHotKeyStates()
{
    return Column(&Action::modifiers);
}

std::string_view HotKeyActionName(int action)
{
    return ActionAt(action).name;
}

void UpgradeHotKeys(HotKeys& keys)
{
    BindDefaults(keys, HotKeyAction::Zoom, HotKeyAction::MoveToRightCursor);
    BindDefaults(keys, HotKeyAction::AwgCalibration, HotKeyAction::InternalCalibration);
}

} // namespace kiv
