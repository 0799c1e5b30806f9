#include "win/modal.h"

#include "win/window.h"

#include <array>
#include <string_view>

namespace kiv::win
{
namespace
{

thread_local ModalRun* t_innermost = nullptr;

struct Search
{
    HWND owner;
    HWND found = nullptr;
};

// A box or file dialog of the system: a visible dialog of that owner whose messages reach no object of ours.
BOOL CALLBACK FindSystemDialog(HWND window, LPARAM search)
{
    auto& wanted = *reinterpret_cast<Search*>(search);
    if (GetWindow(window, GW_OWNER) != wanted.owner || !IsWindowVisible(window) || !IsDialogBox(window) ||
        Window::HasObject(window))
        return TRUE;
    wanted.found = window;
    return FALSE;
}

} // namespace

// A box or dialog belongs to the top-level window around the owner that it is given.
ModalRun::ModalRun(WindowRef owner, ModalKind kind)
    : m_owner(owner ? GetAncestor(owner, GA_ROOT) : nullptr), m_kind(kind), m_outer(t_innermost)
{
    t_innermost = this;
}

ModalRun::~ModalRun()
{
    t_innermost = m_outer;
}

WindowRef ModalRun::Window() const
{
    if (m_window)
        return m_window;
    Search search{m_owner};
    EnumThreadWindows(GetCurrentThreadId(), FindSystemDialog, Param(&search));
    return search.found;
}

bool AnswerModalAbove(WindowRef base)
{
    const ModalRun* run = t_innermost;
    if (run == nullptr || run->m_window == base)
        return false;
    if (run->m_kind == ModalKind::Menu)
    {
        EndMenu();
        return true;
    }
    // A run whose window is not there yet, or no longer, ends by itself.
    const WindowRef window = run->Window();
    if (window && !DismissDialog(window))
        window.Post(WM_CLOSE); // as its close box would, which a dialog takes as Cancel
    return true;
}

bool DismissDialog(WindowRef dialog)
{
    // A hidden button is not one that the user could press: it is taken only when no other is there.
    WindowRef chosen;
    for (const int button : {IDCANCEL, IDNO, IDOK})
    {
        const WindowRef control = dialog.Item(button);
        if (control && (control.IsVisible() || !chosen))
            chosen = control;
        if (control && control.IsVisible())
            break;
    }
    return chosen && dialog.Post(WM_COMMAND, MAKEWPARAM(chosen.Id(), BN_CLICKED), chosen.Hwnd());
}

bool IsDialogBox(WindowRef window)
{
    constexpr std::wstring_view kDialogClass = L"#32770";
    std::array<wchar_t, 16> className{};
    return GetClassNameW(window, className.data(), static_cast<int>(className.size())) != 0 &&
           className.data() == kDialogClass;
}

} // namespace kiv::win
