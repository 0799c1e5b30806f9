#include "win/tray_icon.h"

#include "win/convert.h"
#include "win/modal.h"
#include "win/system.h"

#include <shellapi.h>

#include <algorithm>
#include <cwchar>

namespace kiv::win
{

TrayIcon::TrayIcon(WindowRef owner, UINT id, int iconResource, UINT callbackMessage, std::string_view tip)
    : m_owner(owner), m_id(id)
{
    NOTIFYICONDATAW data{.cbSize = sizeof(NOTIFYICONDATAW), .hWnd = owner, .uID = id};
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage;
    // A shared icon of the program's own resources, which the system never asks to destroy.
    data.hIcon =
        static_cast<HICON>(LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(iconResource), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    const std::wstring wide = ToWide(tip);
    const std::size_t length = std::min(wide.size(), std::size(data.szTip) - 1);
    std::wmemcpy(data.szTip, wide.c_str(), length);
    data.szTip[length] = L'\0';
    Shell_NotifyIconW(NIM_ADD, &data);
}

TrayIcon::~TrayIcon()
{
    NOTIFYICONDATAW data{.cbSize = sizeof(NOTIFYICONDATAW), .hWnd = m_owner, .uID = m_id};
    Shell_NotifyIconW(NIM_DELETE, &data);
}

ResourceMenu::ResourceMenu(int id) : m_menu(LoadMenuW(ProgramInstance(), MAKEINTRESOURCEW(id))) {}

void ResourceMenu::TrackPopup(int index, WindowRef owner) const
{
    const HMENU popup = GetSubMenu(m_menu, index);
    if (popup == nullptr)
        return;
    const Point at = PointerPosition();
    // The owner must be in front, or the menu stays open when the user clicks elsewhere.
    SetForegroundWindow(owner);
    const ModalRun run(owner, ModalKind::Menu);
    TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    owner.Post(WM_NULL);
}

} // namespace kiv::win
