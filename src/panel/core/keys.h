// The keyboard on the main window: the arrow keys and Esc, and the user's hot keys, which act when a key is released.
#pragma once

#include "panel/core/panel.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kiv
{

/// What the hot-key actions need of the main window beyond the panel's host.
class KeyWindow
{
public:
    virtual ~KeyWindow() = default;

    virtual std::filesystem::path ProgramFolder() const = 0;
    /// Opens a help file; a failure is not reported.
    virtual void OpenHelp(const std::filesystem::path& file) = 0;
    /// True: above every other window; false: back among the ordinary ones, in front of them.
    virtual void SetTopMost(bool topMost) = 0;
    /// Posts a left press and release at a client point.
    virtual void ClickAt(Point point) = 0;
    /// Asks for the key of a setup slot; the answer comes as Command::SetupKey.
    virtual void AskSetupKey() = 0;
    virtual void ShowAwgCalibration() = 0;
};

/// The modifiers of a key as the hot-key table holds them: kHotKeyShift, kHotKeyCtrl, kHotKeyAlt.
struct KeyPress
{
    int key = 0; ///< the virtual-key code
    std::int32_t modifiers = 0;
    bool rightCtrl = false; ///< the right-hand Ctrl key is down
};

/// The function key that, with the right-hand Ctrl key, switches the engineering mode. No default binding uses it.
inline constexpr int kEngineeringChordKey = 0x7B; // F12

class KeyInput
{
public:
    KeyInput(Panel& panel, KeyWindow& window) : m_panel(panel), m_window(window) {}

    /// Left and Right move the view, Up and Down trim the offset converter in engineering mode, Esc ends the logger.
    void OnKeyNavigate(const KeyPress& press);
    /// A released key. True when it ran an action.
    bool OnHotKeyAction(const KeyPress& press);

    /// TIMER_TEMPERATURE, while the engineering mode is on: the frame counter, the extremes, the rate and the
    /// temperature on the status line.
    void OnTemperatureTimer();

    /// The help file for the interface language, in the program's folder.
    std::filesystem::path HelpFile() const;

private:
    const PanelContext& Context() const { return m_panel.Context(); }
    void MoveView(int key, bool shift);
    void TrimOffsetConverter(int key, bool shift);
    void LeaveLogger();
    void RunAction(int action);
    void RunEngineeringAction(int action);
    void ToggleEngineeringMode();
    void RunSetupSlot(SaveRecallItem item, SetupType type);
    void ClearAllSetups();
    void ToggleLogger();
    void ToggleDecoding();
    void RunDecodeSetup();
    void MoveViewTo(int action);

    Panel& m_panel;
    KeyWindow& m_window;
};

/// The text of a binding: "Ctrl + T", "HW Button or F2". `characterOf` gives what the keyboard layout makes of a
/// virtual key, or 0 for nothing.
std::string FormatKeyName(std::int32_t keyValue, std::int32_t modifiers, char (*characterOf)(int key));

} // namespace kiv
