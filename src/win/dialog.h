// Dialogs: modal or modeless, from a resource or from a template in memory, on any thread.
#pragma once

#include "win/controls.h"
#include "win/window.h"

#include <variant>

namespace kiv::win
{

/// A dialog without a resource and without controls; the size is in dialog units.
struct BlankTemplate
{
    DWORD style;
    Size size;
};

class Dialog : public Window
{
public:
    explicit Dialog(int templateId) : m_template(templateId) {}
    explicit Dialog(const BlankTemplate& blank) : m_template(blank) {}

    /// Runs the dialog until `EndDialog` and returns that result, or -1 when it cannot be created. Without an owner it
    /// belongs to the thread's active window. It is centred on its owner unless `OnInitDialog` moves it.
    int DoModal(WindowRef owner = {});
    /// Creates the dialog without waiting for it: a modeless window, or with WS_CHILD in its template a page.
    bool Create(WindowRef parent);
    /// Ends a modal run with that result; hides a modeless dialog.
    void EndDialog(int result);

    /// Dialog units as pixels.
    Rect ToPixels(const Rect& dialogUnits) const;

protected:
    /// The controls exist and the dialog is not yet visible. The first tab stop gets the focus unless this sets it.
    virtual void OnInitDialog() {}
    /// The OK button or Enter.
    virtual void OnOK() { EndDialog(IDOK); }
    /// The Cancel button, Escape or the close box.
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    Reply OnMessage(const Message& message) override;
    /// Gives the dialog its keyboard interface: Tab, arrows, mnemonics, Enter and Escape.
    bool PreTranslateMessage(MSG& message) override;

private:
    static INT_PTR CALLBACK Attach(HWND window, UINT id, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT Initialise();
    void RunMessageLoop();

    std::variant<int, BlankTemplate> m_template;
    bool m_isModal = false;
    std::optional<int> m_result;
};

/// Registers `name` as a window class that behaves as a dialog but has no cursor of its own.
void RegisterDialogClass(const wchar_t* name);

} // namespace kiv::win
