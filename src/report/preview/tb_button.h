// The print preview's flat toolbar button: a face of state pictures, a raised frame under the pointer, a sunken one
// while pressed, and radio groups of the buttons of one parent, kept in a small shared table named after the parent.
#pragma once

#include "win/gdi.h"
#include "win/handle.h"
#include "win/window.h"

#include <array>
#include <optional>
#include <span>

namespace kiv
{

class TbButton : public win::Window
{
public:
    /// Posted to the parent as WM_COMMAND notifications.
    static constexpr int kGroupPressed = 0x100;
    static constexpr int kReleased = 0x101;
    /// Sent between members of a group: wParam the new checked flag.
    static constexpr UINT kGroupCheckMessage = WM_USER + 1;

    enum State
    {
        Normal,
        Hot, // kept, not drawn
        Pressed,
        Disabled,
    };

    TbButton() = default;
    ~TbButton() override;

    bool Create(std::string_view text, const Rect& bounds, win::WindowRef parent, int id, bool groupMember);
    /// The part of `source` inside `area` (right and bottom inclusive), centred on the button.
    void SetStateBitmap(HDC source, State state, const Rect& area);
    /// For a group member: checking it unchecks the others; unchecking it checks the first other one.
    void SetCheck(bool checked);
    bool GetCheck() const { return m_checked; }

private:
    win::Reply OnMessage(const win::Message& message) override;
    bool OnPaint() override;
    void OnDestroy() override;
    void JoinGroup();
    void LeaveGroup();
    void SetCheckAndNotifyGroup(bool checked);
    LRESULT OnGroupCheck(bool checked);
    void Repaint() const { InvalidateRect(*this, nullptr, FALSE); }
    void DrawFrame(HDC dc, bool sunken) const;

    /// The group's table: window handles of its members; 0 ends the list, -1 marks a free slot.
    std::span<std::int32_t> Table() const;

    std::array<win::Bitmap, 4> m_bitmaps;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_groupMember = false;
    bool m_checked = false;
    win::Handle m_mapping;
    win::MappedView m_view;
};

} // namespace kiv
