// The hidden edit that holds the main window's keyboard focus and hands every key and wheel turn to the window.
#pragma once

#include "win/window.h"

#include <cstdint>

namespace kiv
{

/// The modifier keys held now, as the hot-key table writes them.
std::int32_t HotKeyModifiersNow();

/// Key presses go to the window as UM_KEY_NAVIGATE, releases as UM_HOTKEY_ACTION (Alt chords and F10 included), wheel
/// turns as UM_WHEEL_AT_POINT. It keeps at most the last typed character, and never lets Esc close its dialog.
class KivKeyProc final : public win::Window
{
private:
    win::Reply OnMessage(const win::Message& message) override;
};

} // namespace kiv
