#include "win/window.h"

#include "win/system.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <unordered_map>

namespace kiv::win
{
namespace
{

// Finds the object of a window. The window's user-data word is not used for this: remote peers read and write it.
class Directory
{
public:
    void Add(HWND window, Window* object)
    {
        const std::scoped_lock lock(m_mutex);
        m_objects[window] = object;
    }

    void Remove(HWND window)
    {
        const std::scoped_lock lock(m_mutex);
        m_objects.erase(window);
    }

    Window* Find(HWND window)
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = m_objects.find(window);
        return found == m_objects.end() ? nullptr : found->second;
    }

private:
    std::mutex m_mutex; // guards the map; no other lock is taken under it
    std::unordered_map<HWND, Window*> m_objects;
};

Directory& Objects()
{
    static Directory directory;
    return directory;
}

const wchar_t* PlainWindowClass()
{
    static const ATOM atom = [] {
        const WNDCLASSW plain{.style = CS_DBLCLKS,
                              .lpfnWndProc = DefWindowProcW,
                              .hInstance = ProgramInstance(),
                              .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                              .lpszClassName = L"KivWindow"};
        return RegisterClassW(&plain);
    }();
    return MAKEINTRESOURCEW(atom);
}

// A control tells its parent what it has to say in WM_NOTIFY and WM_DRAWITEM by a send on the parent's own thread.
// The same message sent from another thread or program carries an address that is not this program's to read.
bool FromOwnControl(const Message& message)
{
    return message.lParam != 0 && !InSendMessage();
}

// Some notifications are packed (a list view's key, for one), so that what they point to may stand at any address:
// where it is not aligned, its header is read through a copy, and a handler of such a notification sees only that.
template <class T>
T CopyOf(const Message& message)
{
    T data;
    std::memcpy(&data, reinterpret_cast<const void*>(message.lParam), sizeof data);
    return data;
}

template <class T>
bool IsAligned(const Message& message)
{
    return static_cast<std::uintptr_t>(message.lParam) % alignof(T) == 0;
}

// The control that a message to its parent is about, or null.
HWND ReportingControl(const Message& message)
{
    switch (message.id)
    {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(message.lParam);
    case WM_NOTIFY:
        return FromOwnControl(message) ? CopyOf<NMHDR>(message).hwndFrom : nullptr;
    case WM_DRAWITEM:
        return FromOwnControl(message) ? CopyOf<DRAWITEMSTRUCT>(message).hwndItem : nullptr;
    default:
        return nullptr;
    }
}

Reply Handled(bool handled, LRESULT result = 0)
{
    return handled ? Reply(result) : std::nullopt;
}

// One box at a time: the box's own message loop may run into the same failure again.
void ReportFailure(const std::exception& failure)
{
    static std::atomic_flag reporting;
    if (reporting.test_and_set())
        return;
    MessageBoxA(GetActiveWindow(), failure.what(), "Error", MB_ICONERROR);
    reporting.clear();
}

} // namespace

Window::~Window()
{
    const HWND window = m_window;
    Detach();
    if (window && m_ownsWindow)
        DestroyWindow(window);
}

bool Window::Create(const WindowSetup& setup)
{
    // It is shown only once its messages reach this object.
    const Rect& at = setup.bounds;
    const HWND window = CreateWindowExW(
        setup.extendedStyle, setup.className ? setup.className : PlainWindowClass(), ToWide(setup.text).c_str(),
        setup.style & ~WS_VISIBLE, at.left, at.top, at.Width(), at.Height(), setup.parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(setup.id)), ProgramInstance(), nullptr);
    if (!window)
        return false;
    Adopt(window);
    if (setup.style & WS_VISIBLE)
        Show();
    return true;
}

void Window::Subclass(HWND control)
{
    Detach();
    m_window = control;
    m_ownsWindow = false;
    Objects().Add(control, this);
    m_ownProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, Param(&Procedure)));
}

void Window::Adopt(HWND window)
{
    Subclass(window);
    m_ownsWindow = true;
}

void Window::Detach()
{
    if (!m_window)
        return;
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, Param(m_ownProcedure));
    Objects().Remove(m_window);
    m_window = nullptr;
}

void Window::Destroy()
{
    if (m_window)
        DestroyWindow(m_window);
}

bool Window::PreTranslate(MSG& message)
{
    for (HWND window = message.hwnd; window; window = GetAncestor(window, GA_PARENT))
    {
        Window* object = Objects().Find(window);
        if (object && object->PreTranslateMessage(message))
            return true;
    }
    return false;
}

bool Window::HasObject(HWND window)
{
    return Objects().Find(window) != nullptr;
}

LRESULT Window::Default(const Message& message) const
{
    return CallWindowProcW(m_ownProcedure, m_window, message.id, message.wParam, message.lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) noexcept
{
    Window* object = Objects().Find(window);
    if (!object)
        return DefWindowProcW(window, id, wParam, lParam);

    // A handler may end the object's life, so nothing of it is read afterwards.
    const WNDPROC ownProcedure = object->m_ownProcedure;
    try
    {
        if (id == WM_NCDESTROY)
            object->Detach();
        else if (const Reply reply = object->Route({id, wParam, lParam}))
            return *reply;
    }
    catch (const std::exception& failure)
    {
        ReportFailure(failure);
    }
    return CallWindowProcW(ownProcedure, window, id, wParam, lParam);
}

Reply Window::Route(const Message& message)
{
    const HWND control = ReportingControl(message);
    if (Window* child = control ? Objects().Find(control) : nullptr)
    {
        if (const Reply reply = child->OnChildNotify(message))
            return reply;
    }
    return OnMessage(message);
}

Reply Window::OnMessage(const Message& message)
{
    switch (message.id)
    {
    case WM_COMMAND:
        return Handled(OnCommand(LOWORD(message.wParam), HIWORD(message.wParam)));
    case WM_NOTIFY:
        if (!FromOwnControl(message))
            return {};
        if (!IsAligned<NMHDR>(message))
        {
            NMHDR header = CopyOf<NMHDR>(message);
            return OnNotify(header);
        }
        return OnNotify(message.Data<NMHDR>());
    case WM_HSCROLL:
    case WM_VSCROLL:
        return Handled(OnScroll(reinterpret_cast<HWND>(message.lParam), LOWORD(message.wParam)));
    case WM_DRAWITEM:
        return FromOwnControl(message) ? Handled(OnDrawItem(CopyOf<DRAWITEMSTRUCT>(message)), TRUE) : Reply();
    case WM_PAINT:
        return Handled(OnPaint());
    case WM_CLOSE:
        return Handled(OnClose());
    case WM_SIZE:
        OnSize({LOWORD(message.lParam), HIWORD(message.lParam)});
        return {};
    case WM_TIMER:
        OnTimer(message.wParam);
        return {};
    case WM_DESTROY:
        OnDestroy();
        return {};
    default:
        return {};
    }
}

} // namespace kiv::win
