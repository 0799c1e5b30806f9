#include "win/dialog.h"

#include "win/modal.h"
#include "win/system.h"

namespace kiv::win
{
namespace
{

struct alignas(DWORD) TemplateInMemory
{
    DLGTEMPLATE header;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

// Takes the input from a dialog's owner for the scope, unless an outer modal window has taken it already.
class Disabled
{
public:
    explicit Disabled(WindowRef window) : m_window(window.IsEnabled() ? window : WindowRef())
    {
        m_window.Enable(false);
    }
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;
    ~Disabled() { m_window.Enable(); }

private:
    WindowRef m_window;
};

bool IsKeyMessage(const MSG& message)
{
    return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
}

} // namespace

int Dialog::DoModal(WindowRef owner)
{
    owner = GetAncestor(owner ? owner.Hwnd() : GetActiveWindow(), GA_ROOT);
    m_result.reset();
    m_isModal = true;
    if (const HWND capturing = GetCapture())
        SendMessageW(capturing, WM_CANCELMODE, 0, 0);

    ModalRun run(owner);
    if (Create(owner))
    {
        run.SetWindow(m_window);
        // The owner is enabled again before the dialog goes, or Windows would activate another program.
        const Disabled disabled(owner);
        RunMessageLoop();
    }
    if (owner && GetActiveWindow() == m_window)
        SetActiveWindow(owner);
    Destroy();
    m_isModal = false;
    return m_result.value_or(-1);
}

void Dialog::RunMessageLoop()
{
    if (!m_result)
        Show();
    while (!m_result && m_window)
    {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
        {
            PostQuitMessage(static_cast<int>(message.wParam)); // for the loops further out
            return;
        }
        if (!PreTranslate(message))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool Dialog::Create(WindowRef parent)
{
    if (const auto* blank = std::get_if<BlankTemplate>(&m_template))
    {
        const TemplateInMemory memory{
            {.style = blank->style, .cx = short(blank->size.cx), .cy = short(blank->size.cy)}};
        return CreateDialogIndirectParamW(ProgramInstance(), &memory.header, parent, Attach, Param(this)) != nullptr;
    }
    return CreateDialogParamW(ProgramInstance(), MAKEINTRESOURCEW(std::get<int>(m_template)), parent, Attach,
                              Param(this)) != nullptr;
}

void Dialog::EndDialog(int result)
{
    if (!m_isModal)
    {
        Show(false);
        return;
    }
    m_result = result;
    Post(WM_NULL); // wakes the loop when the request came in a sent message
}

Rect Dialog::ToPixels(const Rect& dialogUnits) const
{
    RECT area = ToNative(dialogUnits);
    MapDialogRect(m_window, &area);
    return FromNative(area);
}

// The dialog procedure only ties the window to its object; from then on messages arrive as for any `Window`.
INT_PTR CALLBACK Dialog::Attach(HWND window, UINT id, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* dialog = reinterpret_cast<Dialog*>(lParam);
    if (id != WM_INITDIALOG || dialog->m_window == window)
        return FALSE;
    dialog->Adopt(window);
    return dialog->Send(id, wParam, lParam);
}

LRESULT Dialog::Initialise()
{
    const Rect before = ScreenRect();
    const HWND focusBefore = GetFocus();
    OnInitDialog();

    const Rect after = ScreenRect();
    if (!(Style() & WS_CHILD) && after.left == before.left && after.top == before.top)
        CentreOn(GetWindow(m_window, GW_OWNER));
    const bool choseFocus = GetFocus() != focusBefore && IsChild(m_window, GetFocus());
    // A page leaves the focus where it is.
    return !choseFocus && !(Style() & WS_CHILD);
}

Reply Dialog::OnMessage(const Message& message)
{
    if (message.id == WM_INITDIALOG)
        return Initialise();
    if (const Reply reply = Window::OnMessage(message))
        return reply;
    if (message.id == WM_COMMAND && message.wParam == IDOK)
    {
        OnOK();
        return 0;
    }
    if (message.id == WM_COMMAND && message.wParam == IDCANCEL)
    {
        OnCancel();
        return 0;
    }
    return {};
}

bool Dialog::PreTranslateMessage(MSG& message)
{
    // A page with DS_CONTROL shares the keyboard interface of the dialog around it.
    const bool isPartOfParent = GetWindowLongW(m_window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT && Style() & WS_CHILD;
    return IsKeyMessage(message) && !isPartOfParent && IsDialogMessageW(m_window, &message);
}

void RegisterDialogClass(const wchar_t* name)
{
    WNDCLASSW dialogClass{};
    GetClassInfoW(nullptr, WC_DIALOG, &dialogClass);
    dialogClass.hInstance = ProgramInstance();
    dialogClass.lpszClassName = name;
    dialogClass.hCursor = nullptr;
    RegisterClassW(&dialogClass);
}

} // namespace kiv::win
