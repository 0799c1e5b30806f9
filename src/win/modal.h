// The modal runs of a thread (dialogs, message boxes, file dialogs, pop-up menus), so that closing can answer them
// from the innermost out before anything they still use goes away.
#pragma once

#include "win/window_ref.h"

namespace kiv::win
{

enum class ModalKind
{
    Window,
    Menu,
};

/// Marks a modal run of this thread for its scope. A dialog of our own gives its window once it exists; a box or a
/// file dialog of the system is known only by its owner, and found by it.
class ModalRun
{
public:
    explicit ModalRun(WindowRef owner, ModalKind kind = ModalKind::Window);
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;
    ~ModalRun();

    void SetWindow(WindowRef window) { m_window = window; }

private:
    friend bool AnswerModalAbove(WindowRef base);
    WindowRef Window() const;

    WindowRef m_owner;
    ModalKind m_kind;
    WindowRef m_window;
    ModalRun* m_outer;
};

/// Answers the innermost modal window that this thread runs above the modal run of `base`, as DismissDialog does or
/// else with a close, or cancels the innermost menu. False when there is none, so that `base` is the innermost.
bool AnswerModalAbove(WindowRef base);

/// Posts a click on the dialog's button that commits to least: Cancel, else No, else OK. False when it has none.
bool DismissDialog(WindowRef dialog);

/// A dialog box of the system's own class: our dialogs, message boxes and file dialogs.
bool IsDialogBox(WindowRef window);

} // namespace kiv::win
