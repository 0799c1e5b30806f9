#include "app/window_shell.h"

#include "instrument/wo_sys.h"
#include "win/modal.h"

#include <string_view>

namespace kiv
{
namespace
{

constexpr int kStopTimer = -1;

BOOL CALLBACK DismissIfWorkerDialog(HWND window, LPARAM windowThread)
{
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && thread != static_cast<DWORD>(windowThread) && IsWindowVisible(window) &&
        win::IsDialogBox(window))
        win::DismissDialog(window);
    return TRUE;
}

} // namespace

void WindowShell::DismissWorkerDialogs() const
{
    EnumWindows(DismissIfWorkerDialog, static_cast<LPARAM>(GetWindowThreadProcessId(Window(), nullptr)));
}

// Invalidating a null window would repaint the whole desktop, hence the tests. The screen paints every pixel
// itself, so nothing is erased.
void WindowShell::Invalidate(const Rect& area)
{
    if (const auto window = Window())
        window.Invalidate(area, false);
}

void WindowShell::InvalidateAll()
{
    if (const auto window = Window())
        window.Invalidate(false);
}

void WindowShell::UpdateNow()
{
    if (const auto window = Window())
        window.Update();
}

void WindowShell::StartTimer(TimerId timer, int periodMs)
{
    RequestTimer(timer, periodMs);
}

void WindowShell::StopTimer(TimerId timer)
{
    RequestTimer(timer, kStopTimer);
}

void WindowShell::RequestTimer(TimerId timer, int periodMs) const
{
    if (GetWindowThreadProcessId(Window(), nullptr) == GetCurrentThreadId())
        OnSetTimer(timer, periodMs);
    else
        Window().Post(kSetTimerMessage, timer, periodMs);
}

void WindowShell::OnSetTimer(WPARAM timer, LPARAM periodMs) const
{
    if (periodMs == kStopTimer)
        Window().StopTimer(timer);
    else
        Window().StartTimer(timer, static_cast<int>(periodMs));
}

std::uintptr_t WindowShell::WindowHandle() const
{
    return reinterpret_cast<std::uintptr_t>(m_window.load());
}

void WindowShell::PostToWindow(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    Window().Post(message, wParam, lParam);
}

std::intptr_t WindowShell::SendToWindow(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    return Window().Send(message, wParam, lParam);
}

BoxAnswer WindowShell::RunMessageBox(std::string_view text, BoxStyle style, std::string_view caption)
{
    // A box may come from a thread other than the one on which the language was chosen.
    woSys::ApplyLanguage();
    // Owned by the dialog in front, if there is one, so that the box blocks that dialog too.
    const win::WindowRef owner = Window() ? GetLastActivePopup(Window()) : nullptr;
    const bool behindDialog = !Window().IsEnabled() && owner.IsVisible();
    return static_cast<BoxAnswer>(
        (behindDialog ? owner : Window()).ShowMessage(text, caption, static_cast<UINT>(style)));
}

void WindowShell::OpenNotice(std::string_view text, BoxStyle style, std::string_view caption)
{
    m_notices.Show(std::string(text), style, std::string(caption));
}

void WindowShell::RunUnownedBox(std::string_view text, BoxStyle style, std::string_view caption)
{
    woSys::ApplyLanguage();
    // In front, since no window of the program brings it there.
    win::WindowRef().ShowMessage(text, caption, static_cast<UINT>(style | BoxStyle::Topmost | BoxStyle::SetForeground));
}

void WindowShell::PlayBeep(BoxStyle sound)
{
    MessageBeep(static_cast<UINT>(sound));
}

} // namespace kiv
