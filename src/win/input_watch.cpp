#include "win/input_watch.h"

namespace kiv::win
{
namespace
{

thread_local std::function<void()>* g_onPress = nullptr;

bool IsPress(UINT message)
{
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_COMMAND:
        return true;
    default:
        return false;
    }
}

} // namespace

InputWatch::InputWatch(std::function<void()> onPress)
    : m_onPress(std::move(onPress)),
      m_hook(SetWindowsHookExW(WH_GETMESSAGE, &InputWatch::OnMessage, nullptr, GetCurrentThreadId()))
{
    g_onPress = &m_onPress;
}

InputWatch::~InputWatch()
{
    if (m_hook != nullptr)
        UnhookWindowsHookEx(m_hook);
    g_onPress = nullptr;
}

// A message that is only looked at, and left in the queue, is seen again when it is taken.
LRESULT CALLBACK InputWatch::OnMessage(int code, WPARAM removal, LPARAM message)
{
    if (code == HC_ACTION && removal == PM_REMOVE && g_onPress != nullptr &&
        IsPress(reinterpret_cast<const MSG*>(message)->message))
        (*g_onPress)();
    return CallNextHookEx(nullptr, code, removal, message);
}

} // namespace kiv::win
