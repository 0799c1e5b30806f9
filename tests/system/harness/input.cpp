#include "system/harness/input.h"

#include "system/harness/program.h"
#include "system/harness/wait.h"

#include <stdexcept>

namespace kiv::test
{
namespace
{

// Events are stamped ahead of the clock by this much, which keeps separate clicks apart without waiting.
DWORD g_skewMs = 0;

void Inject(MOUSEINPUT event)
{
    event.time = GetTickCount() + g_skewMs;
    INPUT input{.type = INPUT_MOUSE, .mi = event};
    SendInput(1, &input, sizeof input);
}

void Inject(KEYBDINPUT event)
{
    INPUT input{.type = INPUT_KEYBOARD, .ki = event};
    SendInput(1, &input, sizeof input);
}

void InjectKey(int key, DWORD flags)
{
    // A keyboard tells the right-hand Ctrl and Alt from the left ones only by this flag.
    const bool isExtendedKey = (key >= VK_PRIOR && key <= VK_DELETE) || key == VK_RCONTROL || key == VK_RMENU;
    Inject(KEYBDINPUT{.wVk = static_cast<WORD>(key),
                      .wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)),
                      .dwFlags = flags | (isExtendedKey ? KEYEVENTF_EXTENDEDKEY : 0)});
}

void StartNewGesture()
{
    g_skewMs += 2 * GetDoubleClickTime();
}

} // namespace

void Settle(win::WindowRef window)
{
    // A sent message overtakes queued input, so one round trip proves little; the pauses let the queue drain.
    constexpr int kRoundTrips = 3;
    constexpr DWORD kPauseMs = 10;
    for (int trip = 0; trip < kRoundTrips; ++trip)
    {
        Sleep(kPauseMs);
        const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL,
                                                  std::chrono::milliseconds(kPatience).count(), nullptr);
        Program::ThrowIfAnyCrashed();
        if (!answered && window.Exists() && GetLastError() == ERROR_TIMEOUT)
            throw std::runtime_error("the program hangs");
    }
}

void MovePointer(win::WindowRef window, Point to)
{
    const Point onScreen = window.ToScreen(to);
    SetCursorPos(onScreen.x, onScreen.y);
    Settle(window);
}

namespace
{

// The system routes a press to the window that it finds under the pointer. A window that has just been shown, such as
// a box coming up on a thread of its own, may for a moment not be found there yet: the press then lands on the window
// behind, which also takes the activation from the new one, and the click is lost. So a click on a control waits until
// the control's window is what lies under the pointer; a child of it, or the window itself where the control is
// disabled, counts. A window that stays covered is brought in front, as a person would before clicking it. A click at a
// point may be meant for whatever lies there, and does not wait.

void PointAt(win::WindowRef window, Point at)
{
    MovePointer(window, at);
    const Point point = window.ToScreen(at);
    const POINT onScreen{point.x, point.y};
    const HWND meant = GetAncestor(window, GA_ROOT);
    constexpr int kPollsBeforeRaising = 20;
    int polls = 0;
    WaitUntil("the window to lie under the pointer", [&] {
        const HWND under = WindowFromPoint(onScreen);
        if (under != nullptr && GetAncestor(under, GA_ROOT) == meant)
            return true;
        // Another window has come over it, as one that the window manager activated late can.
        if (++polls % kPollsBeforeRaising == 0)
        {
            SetWindowPos(meant, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(meant);
        }
        return false;
    });
}

} // namespace

void PressButton(MouseButton button)
{
    Inject(MOUSEINPUT{.dwFlags = DWORD(button == MouseButton::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN)});
}

void ReleaseButton(MouseButton button)
{
    Inject(MOUSEINPUT{.dwFlags = DWORD(button == MouseButton::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP)});
}

void Click(win::WindowRef window, Point at, MouseButton button)
{
    StartNewGesture();
    MovePointer(window, at);
    PressButton(button);
    Settle(window);
    ReleaseButton(button);
    Settle(window);
}

void Click(win::WindowRef control)
{
    const Point centre = control.ClientRect().Centre();
    PointAt(control, centre);
    Click(control, centre);
}

void DoubleClick(win::WindowRef window, Point at)
{
    StartNewGesture();
    MovePointer(window, at);
    for (int click = 0; click < 2; ++click)
    {
        PressButton(MouseButton::Left);
        ReleaseButton(MouseButton::Left);
    }
    Settle(window);
}

void Drag(win::WindowRef window, Point from, Point to, MouseButton button)
{
    constexpr int kSteps = 4;
    StartNewGesture();
    MovePointer(window, from);
    PressButton(button);
    Settle(window);
    for (int step = 1; step <= kSteps; ++step)
        MovePointer(window, {from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
    ReleaseButton(button);
    Settle(window);
}

void TurnWheel(win::WindowRef window, Point at, int notches)
{
    MovePointer(window, at);
    for (int turned = 0; turned < std::abs(notches); ++turned)
    {
        Inject(MOUSEINPUT{.mouseData = static_cast<DWORD>(notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA),
                          .dwFlags = MOUSEEVENTF_WHEEL});
        Settle(window);
    }
}

void BringToFront(win::WindowRef window)
{
    // Under Wine the window manager answers a while later, and on a busy machine it may first give the focus to the
    // window that it was about to activate before it was asked; so the window must still be in front after a round
    // trip.
    WaitUntil("the window in front", [&] {
        if (GetForegroundWindow() != window.Hwnd())
        {
            SetForegroundWindow(window);
            return false;
        }
        Settle(window);
        return GetForegroundWindow() == window.Hwnd();
    });
}

void PressKey(int key, std::initializer_list<int> modifiers)
{
    for (const int modifier : modifiers)
        InjectKey(modifier, 0);
    InjectKey(key, 0);
    InjectKey(key, KEYEVENTF_KEYUP);
    Settle(GetForegroundWindow());
    for (const int modifier : modifiers)
        InjectKey(modifier, KEYEVENTF_KEYUP);
}

void TypeText(std::string_view text)
{
    for (const wchar_t unit : win::ToWide(text))
    {
        Inject(KEYBDINPUT{.wScan = unit, .dwFlags = KEYEVENTF_UNICODE});
        Inject(KEYBDINPUT{.wScan = unit, .dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP});
    }
    Settle(GetForegroundWindow());
}

void ReplaceText(win::WindowRef edit, std::string_view text)
{
    Click(edit);
    PressKey(VK_END);
    PressKey(VK_HOME, {VK_SHIFT});
    if (text.empty())
        PressKey(VK_DELETE);
    TypeText(text);
}

void Choose(win::WindowRef comboBox, int index)
{
    comboBox.Send(CB_SETCURSEL, index);
    comboBox.Parent().Post(WM_COMMAND, MAKEWPARAM(comboBox.Id(), CBN_SELCHANGE), comboBox.Hwnd());
    Settle(comboBox);
}

std::string ClipboardText()
{
    WaitUntil("the clipboard", [] { return OpenClipboard(nullptr) != FALSE; });
    const HGLOBAL memory = GetClipboardData(CF_UNICODETEXT);
    const std::string text = memory != nullptr ? win::FromWide(win::Locked<wchar_t>(memory).Get()) : "";
    CloseClipboard();
    return text;
}

} // namespace kiv::test
