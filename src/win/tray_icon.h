// An icon in the notification area, present for the life of the object, and a menu from the program's resources.
#pragma once

#include "win/handle.h"
#include "win/window_ref.h"

#include <string_view>

namespace kiv::win
{

class TrayIcon
{
public:
    /// Adds the icon; its notifications reach `owner` as `callbackMessage` with the mouse message in lParam. The tip
    /// is cut to the 127 characters that the notification area shows.
    TrayIcon(WindowRef owner, UINT id, int iconResource, UINT callbackMessage, std::string_view tip);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

private:
    HWND m_owner;
    UINT m_id;
};

/// A menu resource with its pop-ups.
class ResourceMenu
{
public:
    explicit ResourceMenu(int id);

    /// Shows a pop-up of the menu at the pointer, right-aligned, following the right button. The chosen item reaches
    /// `owner` as WM_COMMAND.
    void TrackPopup(int index, WindowRef owner) const;

private:
    Owned<HMENU, closers::Menu> m_menu;
};

} // namespace kiv::win
