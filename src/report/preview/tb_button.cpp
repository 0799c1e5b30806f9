#include "report/preview/tb_button.h"

#include "base/format.h"
#include "win/convert.h"

#include <commctrl.h>

namespace kiv
{
namespace
{

constexpr DWORD kTableBytes = 4096;
constexpr std::int32_t kEndOfTable = 0;
constexpr std::int32_t kFreeSlot = -1;

std::int32_t HandleWord(HWND window)
{
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window));
}

HWND WindowOf(std::int32_t word)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(word));
}

} // namespace

TbButton::~TbButton()
{
    LeaveGroup();
}

bool TbButton::Create(std::string_view text, const Rect& bounds, win::WindowRef parent, int id, bool groupMember)
{
    m_groupMember = groupMember;
    if (!Window::Create({.className = WC_BUTTONW,
                         .text = text,
                         .style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                         .bounds = bounds,
                         .parent = parent,
                         .id = id}))
        return false;
    if (m_groupMember)
        JoinGroup();
    return true;
}

void TbButton::SetStateBitmap(HDC source, State state, const Rect& area)
{
    if (source == nullptr || state < Normal || state > Disabled)
        return;
    const Rect client = ClientRect();
    const Size size{client.Width() + 1, client.Height() + 1};
    const auto build = [&](State target, int shift) {
        m_bitmaps[target] = win::Bitmap(CreateCompatibleBitmap(source, size.cx, size.cy));
        const win::OwnedDc dc(CreateCompatibleDC(source));
        const win::Selected bitmap(dc, m_bitmaps[target]);
        win::Dc(dc).Fill({0, 0, size.cx, size.cy}, GetSysColorBrush(COLOR_BTNFACE));
        const int left = (client.Width() + area.left - area.right) / 2 + shift;
        const int top = (client.Height() + area.top - area.bottom) / 2 + shift;
        BitBlt(dc, left, top, area.Width() + 1, area.Height() + 1, source, area.left, area.top, SRCCOPY);
    };
    build(state, 0);
    // Without a picture of its own, the pressed face is the normal one moved by a pixel.
    if (state == Normal && !m_bitmaps[Pressed])
        build(Pressed, 1);
    Repaint();
}

void TbButton::SetCheck(bool checked)
{
    SetCheckAndNotifyGroup(checked);
}

LRESULT TbButton::OnGroupCheck(bool checked)
{
    m_checked = checked;
    Repaint();
    return 1;
}

win::Reply TbButton::OnMessage(const win::Message& message)
{
    switch (message.id)
    {
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        if (!m_hover)
        {
            TRACKMOUSEEVENT track{
                .cbSize = sizeof(track), .dwFlags = TME_LEAVE, .hwndTrack = *this, .dwHoverTime = HOVER_DEFAULT};
            _TrackMouseEvent(&track);
            m_hover = true;
            Repaint();
        }
        break;
    case WM_MOUSELEAVE:
        m_hover = false;
        Repaint();
        break;
    case WM_LBUTTONDOWN:
        if (m_groupMember)
        {
            Parent().Post(WM_COMMAND, MAKEWPARAM(Id(), kGroupPressed), Hwnd());
            SetCheckAndNotifyGroup(true);
        }
        else
            m_pressed = true;
        Repaint();
        break;
    case WM_LBUTTONUP:
        if (m_pressed && m_hover)
            Parent().Post(WM_COMMAND, MAKEWPARAM(Id(), kReleased), Hwnd());
        m_pressed = false;
        Repaint();
        break;
    case WM_LBUTTONDBLCLK:
        m_pressed = true;
        Repaint();
        break;
    case kGroupCheckMessage:
        return OnGroupCheck(message.wParam != 0);
    default:
        break;
    }
    return Window::OnMessage(message);
}

void TbButton::DrawFrame(HDC dc, bool sunken) const
{
    const Rect client = ClientRect();
    const Colour shadow = win::SystemColour(COLOR_BTNSHADOW);
    const Colour light = win::SystemColour(COLOR_BTNHIGHLIGHT);
    win::Dc(dc).Frame(client, sunken ? shadow : light, sunken ? light : shadow);
}

bool TbButton::OnPaint()
{
    const win::PaintDc dc(*this);
    if (!m_bitmaps[Normal])
        return true;
    HBITMAP face = m_bitmaps[Normal];
    bool frame = false;
    bool sunken = false;
    if (m_groupMember)
    {
        if (m_checked)
            face = m_bitmaps[Pressed], frame = true, sunken = true;
    }
    else if (IsEnabled())
    {
        if (m_pressed && m_bitmaps[Pressed])
            face = m_bitmaps[Pressed];
        frame = m_hover;
        sunken = m_pressed;
    }
    else
    {
        m_pressed = false;
        if (m_bitmaps[Disabled])
            face = m_bitmaps[Disabled];
    }
    dc.Draw(face, {0, 0});
    if (frame)
        DrawFrame(dc, sunken);
    return true;
}

void TbButton::OnDestroy()
{
    LeaveGroup();
}

std::span<std::int32_t> TbButton::Table() const
{
    if (!m_view)
        return {};
    return {static_cast<std::int32_t*>(m_view.Get()), kTableBytes / sizeof(std::int32_t)};
}

void TbButton::JoinGroup()
{
    const std::wstring name = win::ToWide(Format("TB%08X", static_cast<unsigned>(HandleWord(Parent().Hwnd()))));
    m_mapping.Reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kTableBytes, name.c_str()));
    if (!m_mapping)
        return;
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    m_view.Reset(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, kTableBytes));
    const std::span<std::int32_t> table = Table();
    if (table.empty())
        return;
    if (created)
        std::ranges::fill(table, kEndOfTable);
    // The last slot stays 0, so that the list always ends.
    for (std::int32_t& slot : table.first(table.size() - 1))
        if (slot == kEndOfTable || slot == kFreeSlot)
        {
            slot = HandleWord(Hwnd());
            break;
        }
}

void TbButton::LeaveGroup()
{
    for (std::int32_t& slot : Table())
    {
        if (slot == kEndOfTable)
            break;
        if (slot == HandleWord(Hwnd()))
            slot = kFreeSlot;
    }
    m_view.Reset();
    m_mapping.Reset();
}

void TbButton::SetCheckAndNotifyGroup(bool checked)
{
    m_checked = checked;
    bool first = true;
    for (const std::int32_t slot : Table())
    {
        if (slot == kEndOfTable)
            break;
        if (slot == kFreeSlot || slot == HandleWord(Hwnd()))
            continue;
        // Unchecking hands the check to the first other member, so that one of the group stays checked.
        const bool other = !checked && first;
        SendMessageW(WindowOf(slot), kGroupCheckMessage, other ? 1 : 0, 0);
        first = false;
    }
    Repaint();
}

} // namespace kiv
