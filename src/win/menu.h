// A pop-up menu.
#pragma once

#include "win/handle.h"
#include "win/window_ref.h"

namespace kiv::win
{

class PopupMenu
{
public:
    PopupMenu() : m_menu(CreatePopupMenu()) {}
    operator HMENU() const { return m_menu; }

    /// `flags` adds MF_CHECKED, MF_GRAYED and their kin.
    void Add(int command, std::string_view text, UINT flags = 0) const
    {
        AppendMenuW(m_menu, MF_STRING | flags, static_cast<UINT_PTR>(command), ToWide(text).c_str());
    }
    void AddSeparator() const { AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr); }
    void AddSubmenu(std::string_view text, PopupMenu submenu) const
    {
        AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.m_menu.Release()), ToWide(text).c_str());
    }

    /// Shows the menu at a screen point and returns the chosen command, or 0. No WM_COMMAND is sent.
    int Track(WindowRef owner, Point at) const
    {
        return TrackPopupMenu(m_menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    }

private:
    Owned<HMENU, closers::Menu> m_menu;
};

} // namespace kiv::win
