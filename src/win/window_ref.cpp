#include "win/window_ref.h"

#include "win/modal.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kiv::win
{

std::string WindowRef::Text() const
{
    // By message, because GetWindowText does not ask the controls of another process.
    std::wstring text(static_cast<size_t>(Send(WM_GETTEXTLENGTH)), L'\0');
    text.resize(static_cast<size_t>(Send(WM_GETTEXT, text.size() + 1, text.data())));
    return FromWide(text);
}

void WindowRef::SetText(std::string_view text) const
{
    Send(WM_SETTEXT, 0, ToWide(text).c_str());
}

void WindowRef::ChangeStyle(DWORD remove, DWORD add) const
{
    SetWindowLongW(m_window, GWL_STYLE, static_cast<LONG>((Style() & ~remove) | add));
}

Rect WindowRef::ClientRect() const
{
    RECT area{};
    GetClientRect(m_window, &area);
    return FromNative(area);
}

Rect WindowRef::ScreenRect() const
{
    RECT area{};
    GetWindowRect(m_window, &area);
    return FromNative(area);
}

Rect WindowRef::Bounds() const
{
    RECT area = ToNative(ScreenRect());
    if (Style() & WS_CHILD)
        MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&area), 2);
    return FromNative(area);
}

Point WindowRef::ToScreen(Point client) const
{
    POINT point = ToNative(client);
    ClientToScreen(m_window, &point);
    return FromNative(point);
}

Point WindowRef::ToClient(Point screen) const
{
    POINT point = ToNative(screen);
    ScreenToClient(m_window, &point);
    return FromNative(point);
}

void WindowRef::Move(const Rect& bounds) const
{
    MoveWindow(m_window, bounds.left, bounds.top, bounds.Width(), bounds.Height(), TRUE);
}

void WindowRef::MoveTo(Point topLeft) const
{
    SetWindowPos(m_window, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowRef::Resize(Size size) const
{
    SetWindowPos(m_window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowRef::CentreOn(WindowRef other) const
{
    const Rect own = ScreenRect();
    const bool isShown = other.IsVisible() && !IsIconic(other);
    const Rect around = isShown ? other.ScreenRect() : WorkAreaNear(own);
    MoveTo({around.left + (around.Width() - own.Width()) / 2, around.top + (around.Height() - own.Height()) / 2});
    KeepOnScreen();
}

void WindowRef::KeepOnScreen() const
{
    // A window larger than the work area keeps its top-left corner visible.
    const Rect own = ScreenRect();
    const Rect free = WorkAreaNear(own);
    MoveTo({std::max(free.left, std::min(own.left, free.right - own.Width())),
            std::max(free.top, std::min(own.top, free.bottom - own.Height()))});
}

void WindowRef::Invalidate(const Rect& area, bool erase) const
{
    const RECT native = ToNative(area);
    InvalidateRect(m_window, &native, erase);
}

namespace
{

// Wine shows a box asked for with MB_TOPMOST as an ordinary window, which another of the program's windows then covers
// as soon as it is activated, and a box that holds no window would stay behind it. This puts the box in front of every
// window that is not topmost itself when it first comes up, as Windows does. Only the first window activated is the
// box: the ones activated after it, as it goes, are those that it leaves.
thread_local bool t_boxToComeUp = false;

LRESULT CALLBACK KeepInFront(int code, WPARAM window, LPARAM details)
{
    if (code == HCBT_ACTIVATE && std::exchange(t_boxToComeUp, false))
    {
        constexpr UINT kOnlyTheOrder = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
        SetWindowPos(reinterpret_cast<HWND>(window), HWND_TOPMOST, 0, 0, 0, 0, kOnlyTheOrder);
    }
    return CallNextHookEx(nullptr, code, window, details);
}

/// Puts the next window that this thread activates in its scope in front.
class InFrontWhileActivated
{
public:
    InFrontWhileActivated() : m_hook(SetWindowsHookExW(WH_CBT, KeepInFront, nullptr, GetCurrentThreadId()))
    {
        t_boxToComeUp = true;
    }
    InFrontWhileActivated(const InFrontWhileActivated&) = delete;
    InFrontWhileActivated& operator=(const InFrontWhileActivated&) = delete;
    ~InFrontWhileActivated()
    {
        t_boxToComeUp = false;
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
    }

private:
    HHOOK m_hook;
};

} // namespace

int WindowRef::ShowMessage(std::string_view text, std::string_view caption, UINT style) const
{
    const ModalRun run(*this);
    std::optional<InFrontWhileActivated> inFront;
    if ((style & MB_TOPMOST) != 0)
        inFront.emplace();
    return MessageBoxW(m_window, ToWide(text).c_str(), ToWide(caption).c_str(), style);
}

Rect WorkAreaNear(const Rect& area)
{
    const RECT native = ToNative(area);
    MONITORINFO monitor{.cbSize = sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromRect(&native, MONITOR_DEFAULTTONEAREST), &monitor);
    return FromNative(monitor.rcWork);
}

} // namespace kiv::win
