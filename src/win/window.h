// A window whose messages reach a C++ object: a window of our own, a dialog, or a subclassed control.
#pragma once

#include "win/gdi.h"
#include "win/window_ref.h"

#include <commctrl.h>
#include <optional>

namespace kiv::win
{

struct Message
{
    UINT id;
    WPARAM wParam;
    LPARAM lParam;

    /// What the second parameter points to.
    template <class T>
    T& Data() const
    {
        return *reinterpret_cast<T*>(lParam);
    }
};

/// A handler's answer to a message; empty leaves the message to the window's own procedure.
using Reply = std::optional<LRESULT>;

struct WindowSetup
{
    /// A control class such as WC_EDITW. Null makes a plain window with the arrow cursor and no background.
    const wchar_t* className = nullptr;
    std::string_view text;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extendedStyle = 0;
    Rect bounds;
    /// The parent of a child, the owner of any other window.
    WindowRef parent;
    int id = 0;
};

/// Derive from it and override the handlers that you need. A handler that returns false, or nothing in a `Reply`,
/// leaves its message to the window's own procedure; so does every handler that returns void. Messages without a
/// handler of their own are taken in an override of `OnMessage`, which passes the rest on to its base.
class Window : public WindowRef
{
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    /// Destroys a window that it created, without calling handlers, and lets go of one that it only subclassed.
    virtual ~Window();

    bool Create(const WindowSetup& setup);
    /// Takes over the messages of an existing control of this thread.
    void Subclass(HWND control);
    /// Destroys the window, if there is one. The object can create another.
    void Destroy();

    /// Offers a queued message to the objects of its window and of that window's ancestors. True when one took it.
    static bool PreTranslate(MSG& message);
    /// Whether the window's messages reach an object of this class.
    static bool HasObject(HWND window);

protected:
    virtual Reply OnMessage(const Message& message);
    /// Lets the window's own procedure handle a message now, for a handler that has more to do afterwards.
    LRESULT Default(const Message& message) const;

    /// A menu item or button, or a control's notification (EN_CHANGE, CBN_SELCHANGE...).
    virtual bool OnCommand(int /*id*/, int /*notification*/) { return false; }
    virtual Reply OnNotify(NMHDR& /*notification*/) { return {}; }
    /// WM_HSCROLL or WM_VSCROLL of a slider, spin button or scroll bar; `request` is an SB_ or TB_ code.
    virtual bool OnScroll(WindowRef /*control*/, int /*request*/) { return false; }
    virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
    /// An override makes a `PaintDc`, draws and returns true.
    virtual bool OnPaint() { return false; }
    virtual void OnSize(Size /*client*/) {}
    virtual void OnTimer(UINT_PTR /*id*/) {}
    /// True keeps the window open.
    virtual bool OnClose() { return false; }
    virtual void OnDestroy() {}
    /// What a control tells its parent (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR...), offered to it first.
    virtual Reply OnChildNotify(const Message& /*message*/) { return {}; }
    /// A queued message for this window or a descendant, before it is dispatched. True swallows it.
    virtual bool PreTranslateMessage(MSG& /*message*/) { return false; }

    /// Like `Subclass`, for a window that is ours to destroy.
    void Adopt(HWND window);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) noexcept;
    Reply Route(const Message& message);
    void Detach();

    WNDPROC m_ownProcedure = nullptr;
    bool m_ownsWindow = false;
};

} // namespace kiv::win
