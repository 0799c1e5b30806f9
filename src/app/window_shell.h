// The main window as portable code sees it.
#pragma once

#include "instrument/notices.h"
#include "instrument/shell.h"
#include "win/window_ref.h"

#include <atomic>

namespace kiv
{

/// Until it is attached, and after that has ended, messages, repaints and timers are dropped.
class WindowShell final : public Shell
{
public:
    /// Call both on the window's thread.
    void Attach(HWND window) { m_window = window; }
    void Detach() { m_window = nullptr; }

    void Invalidate(const Rect& area) override;
    void InvalidateAll() override;
    void UpdateNow() override;
    void StartTimer(TimerId timer, int periodMs) override;
    void StopTimer(TimerId timer) override;
    std::uintptr_t WindowHandle() const override;

    /// Answers the dialogs and message boxes that the program's other threads have open, each with the button that
    /// commits to least (Cancel, else No, else OK), so that a worker that waits for the user sees that it is to stop.
    /// Call it on the window's thread.
    void DismissWorkerDialogs() const;

    /// A box that ShowNotice opened waits for its OK. Closing waits until none does.
    bool AnyNoticeOpen() const { return m_notices.AnyOpen(); }

    /// Serves the timer requests that other threads post, since only a window's own thread may set its timers.
    static constexpr unsigned kSetTimerMessage = WM_APP;
    void OnSetTimer(WPARAM timer, LPARAM periodMs) const;

private:
    void PostToWindow(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendToWindow(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;
    BoxAnswer RunMessageBox(std::string_view text, BoxStyle style, std::string_view caption) override;
    void OpenNotice(std::string_view text, BoxStyle style, std::string_view caption) override;
    static void RunUnownedBox(std::string_view text, BoxStyle style, std::string_view caption);
    void PlayBeep(BoxStyle sound) override;

    win::WindowRef Window() const { return m_window.load(); }
    void RequestTimer(TimerId timer, int periodMs) const;

    std::atomic<HWND> m_window = nullptr;
    /// Its boxes have no owner, so that they hold no window either; closing the main window answers them.
    Notices m_notices{[this](const std::string& text, BoxStyle style, const std::string& caption) {
        RunUnownedBox(text, style, caption);
    }};
};

} // namespace kiv
