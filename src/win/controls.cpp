#include "win/controls.h"

#include "win/system.h"

#include <array>

namespace kiv::win
{

std::pair<int, int> Edit::Selection() const
{
    DWORD start = 0;
    DWORD end = 0;
    Send(EM_GETSEL, &start, &end);
    return {static_cast<int>(start), static_cast<int>(end)};
}

void ScrollBar::SetRange(int lowest, int highest, int page) const
{
    const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, lowest, highest, static_cast<UINT>(page)};
    SetScrollInfo(m_window, SB_CTL, &info, TRUE);
}

int ScrollBar::TrackPosition() const
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS};
    GetScrollInfo(m_window, SB_CTL, &info);
    return info.nTrackPos;
}

void TabControl::Add(std::string_view text) const
{
    std::wstring wide = ToWide(text);
    const TCITEMW tab{.mask = TCIF_TEXT, .pszText = wide.data()};
    Send(TCM_INSERTITEMW, Send(TCM_GETITEMCOUNT), &tab);
}

void TabControl::SetTitle(int index, std::string_view text) const
{
    std::wstring wide = ToWide(text);
    const TCITEMW tab{.mask = TCIF_TEXT, .pszText = wide.data()};
    Send(TCM_SETITEMW, index, &tab);
    // A shorter title moves the tabs after it to the left, and not every tab control erases where they stood.
    Invalidate();
}

Rect TabControl::PageArea() const
{
    RECT area = ToNative(Bounds());
    Send(TCM_ADJUSTRECT, FALSE, &area);
    return FromNative(area);
}

void ListView::AddColumn(std::string_view title, int width, int alignment) const
{
    std::wstring wide = ToWide(title);
    const LVCOLUMNW column{
        .mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, .fmt = alignment, .cx = width, .pszText = wide.data()};
    Send(LVM_INSERTCOLUMNW, ColumnCount(), &column);
}

int ListView::ColumnCount() const
{
    const WindowRef header(reinterpret_cast<HWND>(Send(LVM_GETHEADER)));
    return static_cast<int>(header.Send(HDM_GETITEMCOUNT));
}

int ListView::AddRow(std::string_view text) const
{
    std::wstring wide = ToWide(text);
    const LVITEMW row{.mask = LVIF_TEXT, .iItem = RowCount(), .pszText = wide.data()};
    return static_cast<int>(Send(LVM_INSERTITEMW, 0, &row));
}

std::string ListView::CellText(int row, int column) const
{
    std::array<wchar_t, MAX_PATH> text{}; // the control shows no more than this
    LVITEMW cell{.iSubItem = column, .pszText = text.data(), .cchTextMax = int(text.size())};
    Send(LVM_GETITEMTEXTW, row, &cell);
    return FromWide(text.data());
}

void ListView::SetCellText(int row, int column, std::string_view text) const
{
    std::wstring wide = ToWide(text);
    const LVITEMW cell{.iSubItem = column, .pszText = wide.data()};
    Send(LVM_SETITEMTEXTW, row, &cell);
}

void ListView::Select(int row) const
{
    constexpr UINT kChosen = LVIS_SELECTED | LVIS_FOCUSED;
    const LVITEMW state{.state = kChosen, .stateMask = kChosen};
    Send(LVM_SETITEMSTATE, row, &state);
}

HTREEITEM TreeView::Add(std::string_view text, HTREEITEM parent, LPARAM data) const
{
    std::wstring wide = ToWide(text);
    TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = TVI_LAST};
    insertion.item = {.mask = TVIF_TEXT | TVIF_PARAM, .pszText = wide.data(), .lParam = data};
    return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, &insertion));
}

LPARAM TreeView::DataOf(HTREEITEM node) const
{
    TVITEMW item{.mask = TVIF_PARAM, .hItem = node};
    Send(TVM_GETITEMW, 0, &item);
    return item.lParam;
}

void TreeView::SetNodeText(HTREEITEM node, std::string_view text) const
{
    std::wstring wide = ToWide(text);
    const TVITEMW item{.mask = TVIF_TEXT, .hItem = node, .pszText = wide.data()};
    Send(TVM_SETITEMW, 0, &item);
}

void TreeView::SetNodeImage(HTREEITEM node, int image) const
{
    const TVITEMW item{
        .mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE, .hItem = node, .iImage = image, .iSelectedImage = image};
    Send(TVM_SETITEMW, 0, &item);
}

ToolTip ToolTip::CreateFor(WindowRef owner)
{
    constexpr int kWrapWidthPixels = 420;
    const ToolTip tips(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                       0, 0, 0, 0, owner, nullptr, ProgramInstance(), nullptr));
    tips.Send(TTM_SETMAXTIPWIDTH, 0, kWrapWidthPixels);
    return tips;
}

void ToolTip::SetTip(WindowRef control, std::string_view text) const
{
    std::wstring wide = ToWide(text);
    const TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE,
                         .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                         .hwnd = control.Parent(),
                         .uId = reinterpret_cast<UINT_PTR>(control.Hwnd()),
                         .lpszText = wide.data()};
    Send(TTM_DELTOOLW, 0, &tool);
    Send(TTM_ADDTOOLW, 0, &tool);
}

} // namespace kiv::win
