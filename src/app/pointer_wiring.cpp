#include "app/pointer_wiring.h"

#include "app/kiv_dlg.h"
#include "app/main_menu_ids.h"
#include "app/resource_ids.h"
#include "display/skin.h"
#include "display/window_shape.h"
#include "instrument/wo_sys.h"
#include "panel/core/popup_menus.h"
#include "panel/core/region_readout.h"
#include "panel/dialogs/hot_key.h"
#include "win/menu.h"
#include "win/modal.h"
#include "win/system.h"

#include <shellapi.h>
#include <windowsx.h>

namespace kiv
{
namespace
{

// The readout beside the rubber band: white text in a yellow frame on dark blue, legible over any trace colour.
constexpr Colour kReadoutBackground = Rgb(0, 0, 64);
constexpr Colour kReadoutFrame = Rgb(255, 255, 0);
constexpr Colour kReadoutText = kWhite;

Point PointOf(LPARAM lParam)
{
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void ShowPointer(std::optional<PointerShape> shape)
{
    if (shape)
        SetCursor(LoadPointer(*shape));
}

// The rubber band: a dotted outline, drawn by inverting, so that drawing it twice removes it.
void InvertOutline(HDC dc, const Rect& band)
{
    const RECT native = win::ToNative({band.left, band.top, band.right + 1, band.bottom + 1});
    DrawFocusRect(dc, &native);
}

} // namespace

PointerWiring::PointerWiring(CKivDlg& main)
    : m_main(main), m_pointer(main.m_panel.Context()), m_wheel(main.m_panel.Context()), m_keys(main.m_panel, *this)
{
    Routes& routes = main.m_routes;
    routes.OnMessage(WM_LBUTTONDOWN, [this](const win::Message& message) { return OnLeftDown(message, false); });
    routes.OnMessage(WM_LBUTTONDBLCLK, [this](const win::Message& message) { return OnLeftDown(message, true); });
    routes.OnMessage(WM_LBUTTONUP, [this](const win::Message& message) { return OnLeftUp(message); });
    // A second right click starts again.
    for (const UINT id : {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK})
        routes.OnMessage(id, [this](const win::Message& message) { return OnRightDown(message); });
    routes.OnMessage(WM_RBUTTONUP, [this](const win::Message& message) { return OnRightUp(message); });
    routes.OnMessage(WM_MOUSEMOVE, [this](const win::Message& message) { return OnMove(message); });
    routes.OnMessage(WM_MOUSEWHEEL, [this](const win::Message& message) {
        return win::Reply(m_main.Send(UM_WHEEL_AT_POINT, message.wParam, message.lParam));
    });
    routes.OnMessage(UM_WHEEL_AT_POINT, [this](const win::Message& message) { OnWheelAt(message); });
    routes.OnMessage(UM_KEY_NAVIGATE, [this](const win::Message& message) {
        OnKey(message, false);
        return win::Reply(0);
    });
    routes.OnMessage(UM_HOTKEY_ACTION, [this](const win::Message& message) {
        OnKey(message, true);
        return win::Reply(0);
    });
    routes.OnMessage(UM_CURSORS_INTO_VIEW, [this] { OnCursorsIntoView(); });
    routes.OnMessage(UM_MEASURE_MENU, [this](const win::Message& message) { OnMeasureMenu(message); });
    routes.OnMessage(UM_STRING_MENU, [this](const win::Message& message) { OnRangeMenu(message); });
    routes.OnTimer(TIMER_POINTER_REPEAT, [this] { OnFlingTick(); });
    routes.OnTimer(TIMER_TEMPERATURE, [this] { m_keys.OnTemperatureTimer(); });
}

void PointerWiring::AttachKeyEdit()
{
    m_keyEdit.Subclass(m_main.Item(IDC_KEY_EDIT));
    FocusKeys();
}

void PointerWiring::FocusKeys() const
{
    if (GetActiveWindow() == m_main.Hwnd())
        m_keyEdit.Focus();
}

bool PointerWiring::RunHotKeyDialog()
{
    const bool accepted = HotKey(m_main.m_instrument.hotKeys).DoModal(m_main) == IDOK;
    m_keyEdit.Focus();
    return accepted;
}

// ---- Buttons ----

void PointerWiring::ApplyPress(const PointerInput::Press& press)
{
    ShowPointer(press.shape);
    if (press.outcome == PressOutcome::Capture || press.outcome == PressOutcome::StartRegion)
        SetCapture(m_main);
}

win::Reply PointerWiring::OnLeftDown(const win::Message& message, bool isDoubleClick)
{
    const Point point = PointOf(message.lParam);
    m_main.m_panel.EventCount().HideUnlessAt(point);
    const DWORD now = GetTickCount();
    ApplyPress(isDoubleClick ? m_pointer.OnLButtonDblClk(point, now) : m_pointer.OnLButtonDown(point, now));
    if (m_main.m_instrument.pointer.m_iDragMode == DragMode::Window)
        m_windowDrag = {win::PointerPosition(), m_main.ScreenRect().TopLeft()};
    return {};
}

win::Reply PointerWiring::OnLeftUp(const win::Message& message)
{
    const Point point = PointOf(message.lParam);
    if (m_main.m_instrument.pointer.m_iDragMode == DragMode::SizeGrip)
        ReleaseSizeGrip(point);
    m_pointer.OnLButtonUp(point, GetTickCount());
    OnMove(message);
    FocusKeys();
    return {};
}

void PointerWiring::ReleaseSizeGrip(Point point)
{
    Instrument& instrument = m_main.m_instrument;
    const int size = SizeChosenByGrip(m_main, instrument.layout, m_main.ToScreen(point));
    instrument.pointer.m_iDragMode = DragMode::None;
    instrument.layout.iWinSize = size;
    m_main.m_screen.FitWindow(m_main);
    m_main.Invalidate(false);
}

win::Reply PointerWiring::OnRightDown(const win::Message& message)
{
    const Point point = PointOf(message.lParam);
    m_main.m_panel.EventCount().HideUnlessAt(point);
    const PointerInput::Press press = m_pointer.OnRButtonDown(point);
    if (press.outcome == PressOutcome::StartRegion)
        m_bandShown = m_textShown = {};
    ApplyPress(press);
    return {};
}

win::Reply PointerWiring::OnRightUp(const win::Message& message)
{
    const bool wasMarking = m_main.m_instrument.pointer.m_fRegionSelect;
    if (wasMarking)
        EraseRegion();
    const RightReleaseOutcome outcome = m_pointer.OnRButtonUp(PointOf(message.lParam));
    if (wasMarking)
    {
        if (outcome == RightReleaseOutcome::ShowAreaMenu)
            ShowAreaMenu();
        m_main.Invalidate(false);
        // The clicks that came while the menu was open belong to it.
        MSG pending;
        while (PeekMessageW(&pending, m_main, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, PM_REMOVE))
        {
        }
    }
    else
        OnMove(message);
    FocusKeys();
    return {};
}

// ---- Moves ----

win::Reply PointerWiring::OnMove(const win::Message& message)
{
    const Point point = PointOf(message.lParam);
    const PointerInput::Move move = m_pointer.OnMouseMove(point);
    if (m_main.m_instrument.pointer.m_fRegionSelect)
    {
        DrawRegion();
        return {};
    }
    // Queued moves carry client points of where the window was, so the window follows the pointer on the screen.
    if (move.windowOffset)
    {
        const Point pointer = win::PointerPosition();
        const Point& start = m_windowDrag.windowOrigin;
        SetWindowPos(m_main, nullptr, start.x + pointer.x - m_windowDrag.pointer.x,
                     start.y + pointer.y - m_windowDrag.pointer.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (move.repaintWindow)
        m_main.Invalidate(false);
    if (m_main.m_instrument.pointer.m_iDragMode == DragMode::None)
        ShowPointer(move.shape);
    return {};
}

// The band and its readout are drawn over the window's last picture, which the back buffer still holds.
void PointerWiring::DrawRegion()
{
    Instrument& instrument = m_main.m_instrument;
    const Rect& region = instrument.pointer.m_rcRegion;
    const Rect band = region.Normalized();
    const win::ClientDc dc(m_main);
    const win::Dc picture = m_main.m_screen.BackBuffer();

    const Rect old = m_bandShown.Union(m_textShown);
    if (!old.IsEmpty())
        dc.Copy(old.Inflated(1, 1), picture, old.Inflated(1, 1).TopLeft());
    m_bandShown = m_textShown = {};

    const bool isClick = band.Width() <= kRegionClickPixels && band.Height() <= kRegionClickPixels;
    if (isClick)
        return;
    InvertOutline(dc, band);
    m_bandShown = {band.left, band.top, band.right + 1, band.bottom + 1};

    const std::string text = m_pointer.ShowRegionReadout(region);
    if (text.empty())
        return;
    const win::Selected font(dc, m_main.m_screen.Fonts().readout);
    RECT measured{0, 0, 0, 0};
    const std::wstring wide = win::ToWide(text);
    DrawTextW(dc, wide.c_str(), -1, &measured, DT_CALCRECT);
    const Rect box = RegionReadoutBox(region, {measured.right, measured.bottom}, instrument.layout.m_rcWave);
    dc.Fill(box, kReadoutBackground);
    dc.Frame(box, kReadoutFrame);
    dc.UseTextColour(kReadoutText);
    dc.Text(box.Inflated(-kRegionReadoutPadding, -kRegionReadoutPadding), text, 0);
    m_textShown = box;
    instrument.pointer.m_rcRegionText = box;
}

void PointerWiring::EraseRegion()
{
    const Rect old = m_bandShown.Union(m_textShown);
    if (!old.IsEmpty())
    {
        const win::ClientDc dc(m_main);
        dc.Copy(old.Inflated(1, 1), m_main.m_screen.BackBuffer(), old.Inflated(1, 1).TopLeft());
    }
    m_bandShown = m_textShown = {};
}

void PointerWiring::ShowAreaMenu()
{
    const win::Owned<HMENU, win::closers::Menu> menus(
        LoadMenuW(win::ProgramInstance(), MAKEINTRESOURCEW(IDR_MAIN_MENU)));
    const HMENU markMenu = GetSubMenu(menus, 0);
    if (markMenu == nullptr)
        return;
    if (!m_main.m_instrument.devices.IsOnBoardCal())
        DeleteMenu(markMenu, static_cast<UINT>(Command::AreaSetOffset), MF_BYCOMMAND);
    POINT cursor{};
    GetCursorPos(&cursor);
    RunPopup(markMenu, {cursor.x, cursor.y}, TPM_RIGHTBUTTON);
}

void PointerWiring::RunPopup(HMENU menu, Point screenPoint, UINT flags)
{
    DrawMenuBar(m_main);
    const win::ModalRun run(m_main, win::ModalKind::Menu);
    const int command = TrackPopupMenu(menu, flags | TPM_RETURNCMD, screenPoint.x, screenPoint.y, 0, m_main, nullptr);
    if (command != 0)
        m_main.Post(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), kNotifyMenu), 0);
}

void PointerWiring::OnFlingTick()
{
    m_pointer.OnFlingTick();
}

// ---- Wheel and keys ----

void PointerWiring::OnWheelAt(const win::Message& message)
{
    // A message box disables the window; its turns are not the window's.
    if (!m_main.IsEnabled())
        return;
    const auto keys = GET_KEYSTATE_WPARAM(message.wParam);
    const WheelTurn turn{.delta = GET_WHEEL_DELTA_WPARAM(message.wParam),
                         .ctrl = (keys & MK_CONTROL) != 0,
                         .shift = (keys & MK_SHIFT) != 0,
                         .point = m_main.ToClient(PointOf(message.lParam)),
                         .nowMs = GetTickCount()};
    m_wheel.OnWheelAt(turn);
    const win::ScrollBar bar = m_main.Item<win::ScrollBar>(IDC_EVENT_COUNT);
    if (bar.IsVisible())
        bar.SetPosition(m_main.m_instrument.KvTrig.bEventIndex + 1);
}

void PointerWiring::OnKey(const win::Message& message, bool isRelease)
{
    const KeyPress press{.key = static_cast<int>(message.wParam),
                         .modifiers = HotKeyModifiersNow(),
                         .rightCtrl = win::IsKeyDown(VK_RCONTROL)};
    if (isRelease)
        m_keys.OnHotKeyAction(press);
    else
        m_keys.OnKeyNavigate(press);
}

// ---- Pop-up menus ----

void PointerWiring::OnCursorsIntoView()
{
    BringCursorsIntoView(m_main.m_instrument, m_main.m_shell);
}

void PointerWiring::OnMeasureMenu(const win::Message& message)
{
    const auto which = static_cast<MeasureMenu>(message.wParam);
    if (message.wParam > 2)
        return;
    const std::vector<MenuEntry> entries = MeasureMenuEntries(m_main.m_instrument, which);
    if (entries.empty())
    {
        m_main.m_shell.ShowMessage(woSys::LoadText(TextId::NoMeasurementToDelete), BoxStyle::Error | BoxStyle::Topmost);
        m_main.m_instrument.pointer.m_iDragMode = DragMode::None;
    }
    else
    {
        win::PopupMenu menu;
        for (const MenuEntry& entry : entries)
            menu.Add(entry.command, entry.text);
        RunPopup(menu, PointOf(message.lParam), TPM_LEFTBUTTON);
    }
    if (which != MeasureMenu::Types)
        m_main.m_shell.Repaint();
}

void PointerWiring::OnRangeMenu(const win::Message& message)
{
    win::PopupMenu menu;
    const bool lent =
        m_rangeMenus.Serve(static_cast<std::intptr_t>(message.wParam), [&](const RangeMenuRequest& request) {
            for (const MenuEntry& entry : RangeMenuEntries(request.greyedMask, request.first, request.last))
                menu.Add(entry.command, entry.text, entry.greyed ? MF_GRAYED : 0);
        });
    if (!lent)
        return;
    RunPopup(menu, PointOf(message.lParam), TPM_LEFTBUTTON);
    m_main.m_instrument.pointer.m_iDragMode = DragMode::None;
    m_main.m_shell.Repaint();
}

// ---- KeyWindow ----

std::filesystem::path PointerWiring::ProgramFolder() const
{
    return m_main.m_process.g_szExeFolder;
}

void PointerWiring::OpenHelp(const std::filesystem::path& file)
{
    ShellExecuteW(m_main, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void PointerWiring::SetTopMost(bool topMost)
{
    constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE;
    if (topMost)
        SetWindowPos(m_main, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
    else
    {
        // Windows ends the topmost state at the bottom of the z-order, Wine does not, so it is ended in so many words.
        // Then the window comes in front of the ordinary windows.
        SetWindowPos(m_main, HWND_BOTTOM, 0, 0, 0, 0, kKeepPlace);
        SetWindowPos(m_main, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
        SetWindowPos(m_main, HWND_TOP, 0, 0, 0, 0, kKeepPlace);
    }
}

void PointerWiring::ClickAt(Point point)
{
    const LPARAM at = MAKELPARAM(point.x, point.y);
    m_main.Post(WM_LBUTTONDOWN, 0, at);
    m_main.Post(WM_LBUTTONUP, 0, at);
}

void PointerWiring::AskSetupKey()
{
    PressKey(m_main).DoModal(m_main);
    m_keyEdit.Focus();
}

void PointerWiring::ShowAwgCalibration()
{
    m_main.m_acquisition.ShowAwgCalibration();
}

} // namespace kiv
