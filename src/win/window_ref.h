// A window that someone else owns, and what can be asked of any window.
#pragma once

#include "base/geometry.h"
#include "win/convert.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace kiv::win
{

/// A number, enumerator or pointer as a message parameter.
template <class T>
LPARAM Param(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<LPARAM>(value);
    else
        return static_cast<LPARAM>(value);
}

/// Cheap to copy. It converts to HWND for the calls that are not wrapped.
class WindowRef
{
public:
    WindowRef(HWND window = nullptr) : m_window(window) {}
    operator HWND() const { return m_window; }
    HWND Hwnd() const { return m_window; }

    bool Exists() const { return m_window != nullptr && IsWindow(m_window); }
    int Id() const { return GetDlgCtrlID(m_window); }
    WindowRef Parent() const { return GetParent(m_window); }

    /// The child with that id, seen as one of the kinds in controls.h: `Item<ComboBox>(IDC_SOURCE).Select(1)`.
    template <class Control = WindowRef>
    Control Item(int id) const
    {
        return Control(GetDlgItem(m_window, id));
    }

    template <class W = WPARAM, class L = LPARAM>
    LRESULT Send(UINT message, W wParam = {}, L lParam = {}) const
    {
        return SendMessageW(m_window, message, static_cast<WPARAM>(Param(wParam)), Param(lParam));
    }
    template <class W = WPARAM, class L = LPARAM>
    bool Post(UINT message, W wParam = {}, L lParam = {}) const
    {
        // Posting to no window would post to the calling thread.
        return m_window != nullptr &&
               PostMessageW(m_window, message, static_cast<WPARAM>(Param(wParam)), Param(lParam));
    }

    std::string Text() const;
    void SetText(std::string_view text) const;
    HFONT GetFont() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }
    void SetFont(HFONT font) const { Send(WM_SETFONT, font, TRUE); }

    bool IsVisible() const { return IsWindowVisible(m_window); }
    void Show(bool visible = true) const { ShowWindow(m_window, visible ? SW_SHOW : SW_HIDE); }
    bool IsEnabled() const { return IsWindowEnabled(m_window); }
    void Enable(bool enabled = true) const { EnableWindow(m_window, enabled); }
    bool HasFocus() const { return GetFocus() == m_window; }
    void Focus() const { SetFocus(m_window); }
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE)); }
    void ChangeStyle(DWORD remove, DWORD add) const;

    Rect ClientRect() const;
    /// The whole window in screen coordinates.
    Rect ScreenRect() const;
    /// The whole window in the coordinates that `Move` takes: its parent's for a child, the screen's otherwise.
    Rect Bounds() const;
    Point ToScreen(Point client) const;
    Point ToClient(Point screen) const;
    void Move(const Rect& bounds) const;
    void MoveTo(Point topLeft) const;
    void Resize(Size size) const;
    /// Centres the window over `other`, or on the screen when that is absent, hidden or minimised.
    void CentreOn(WindowRef other = {}) const;
    /// Moves a top-level window by as little as brings it into its monitor's work area.
    void KeepOnScreen() const;

    void Invalidate(bool erase = true) const { InvalidateRect(m_window, nullptr, erase); }
    void Invalidate(const Rect& area, bool erase = true) const;
    void Update() const { UpdateWindow(m_window); }

    void StartTimer(UINT_PTR id, int periodMs) const { SetTimer(m_window, id, static_cast<UINT>(periodMs), nullptr); }
    void StopTimer(UINT_PTR id) const { KillTimer(m_window, id); }

    /// A message box owned by this window. `style` is a set of MB_ flags; the result is IDOK, IDYES and so on.
    int ShowMessage(std::string_view text, std::string_view caption = kProgramName, UINT style = MB_OK) const;

    static constexpr std::string_view kProgramName = "KIV";

protected:
    HWND m_window;
};

/// The part of the monitor nearest to `area` that the task bar leaves free.
Rect WorkAreaNear(const Rect& area);

} // namespace kiv::win
