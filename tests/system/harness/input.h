// Real pointer and key input, through the system's input queue. Points are in a window's client coordinates.
#pragma once

#include "win/window_ref.h"

#include <initializer_list>

namespace kiv::test
{

enum class MouseButton
{
    Left,
    Right
};

/// Gives a window's thread the chance to handle the input so far. Throws if the thread hangs.
void Settle(win::WindowRef window);

void MovePointer(win::WindowRef window, Point to);
void PressButton(MouseButton button);
void ReleaseButton(MouseButton button);

/// Two of these at one place never count as a double click.
void Click(win::WindowRef window, Point at, MouseButton button = MouseButton::Left);
/// Clicks the middle of a control once its window is the one under the pointer there.
void Click(win::WindowRef control);
void DoubleClick(win::WindowRef window, Point at);
void Drag(win::WindowRef window, Point from, Point to, MouseButton button = MouseButton::Left);
/// Positive notches turn the wheel away from the user.
void TurnWheel(win::WindowRef window, Point at, int notches);

/// Makes a window the one that takes the keys, and waits until the window manager agrees.
void BringToFront(win::WindowRef window);
/// Presses and releases a virtual key while the modifiers (VK_CONTROL, VK_SHIFT, VK_MENU) are held. The keys go to
/// the foreground window.
void PressKey(int key, std::initializer_list<int> modifiers = {});
void TypeText(std::string_view text);
/// Clicks an edit control, selects its text and types over it.
void ReplaceText(win::WindowRef edit, std::string_view text);
/// Selects a combo box's entry and tells its dialog, as a choice by the user does.
void Choose(win::WindowRef comboBox, int index);

/// Empty when the clipboard holds no text.
std::string ClipboardText();

} // namespace kiv::test
