#include "panel/key_edit.h"

#include "instrument/hot_keys.h"
#include "instrument/messages.h"
#include "win/system.h"

namespace kiv
{

std::int32_t HotKeyModifiersNow()
{
    return (win::IsKeyDown(VK_SHIFT) ? kHotKeyShift : 0) | (win::IsKeyDown(VK_CONTROL) ? kHotKeyCtrl : 0) |
           (win::IsKeyDown(VK_MENU) ? kHotKeyAlt : 0);
}

win::Reply KivKeyProc::OnMessage(const win::Message& message)
{
    switch (message.id)
    {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        const LRESULT result = Default(message);
        Parent().Send(UM_KEY_NAVIGATE, message.wParam, 0);
        return result;
    }
    case WM_KEYUP: {
        const LRESULT result = Default(message);
        Parent().Send(UM_HOTKEY_ACTION, message.wParam, 0);
        return result;
    }
    case WM_SYSKEYUP:
        // The system would open the window menu on releasing Alt or F10, which would take the next keys.
        Parent().Send(UM_HOTKEY_ACTION, message.wParam, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // F10 and Alt chords would open the window menu and take the focus away; Alt+F4 still closes.
        return message.wParam == VK_F4 ? win::Reply() : win::Reply(0);
    case WM_SYSCHAR:
        return 0;
    case WM_CHAR:
        // A multi-line edit of a dialog closes the dialog on Esc, and Enter or Tab would only fill it.
        if (message.wParam == VK_ESCAPE || message.wParam == VK_RETURN || message.wParam == VK_TAB)
            return 0;
        SetText("");
        return {};
    case WM_MOUSEWHEEL: {
        Parent().Send(UM_WHEEL_AT_POINT, message.wParam, message.lParam);
        return Default(message);
    }
    default:
        return Window::OnMessage(message);
    }
}

} // namespace kiv
