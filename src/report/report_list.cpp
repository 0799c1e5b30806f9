#include "report/report_list.h"

#include "base/arithmetic.h"
#include "base/encoding.h"
#include "instrument/shell.h"
#include "report/report_ids.h"
#include "win/file_dialog.h"
#include "win/menu.h"
#include "win/system.h"

#include <algorithm>
#include <utility>

namespace kiv
{
namespace
{

constexpr int kProgressSteps = 1000;

/// A click beside the thumb moves by this share of all rows.
constexpr int kPagesPerTable = 10;

} // namespace

cRptList::cRptList(Shell& shell) : Dialog(IDD_REPORT_LIST), m_shell(shell) {}

void cRptList::OnInitDialog()
{
    m_list = Item<win::ListView>(IDC_REPORT_LIST);
    m_bar = Item<win::ScrollBar>(IDC_REPORT_SCROLL);
    m_list.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES);
    ResetColumns();
}

bool cRptList::Update(std::shared_ptr<const DecodedFrame> frame)
{
    const PacketTable::Change change = m_table.Update(std::move(frame));
    if (change == PacketTable::Change::None)
    {
        RequestClear();
        Clear();
        return false;
    }
    if (change == PacketTable::Change::ColumnsAndRows)
        ResetColumns();
    LoadRows(m_firstRow < m_table.RowCount() ? m_firstRow : 0);
    return true;
}

void cRptList::Clear()
{
    if (std::exchange(m_isClearPending, false))
        m_page.clear();
    ShowPage();
}

void cRptList::ResetColumns()
{
    while (m_list.ColumnCount() > 0)
        m_list.Send(LVM_DELETECOLUMN, 0);
    for (const PacketTable::Column& column : m_table.Columns())
        m_list.AddColumn(column.name, column.width);
}

void cRptList::LoadRows(int firstRow)
{
    const int rowsThatFit = std::max(static_cast<int>(m_list.Send(LVM_GETCOUNTPERPAGE)), 1);
    const int lastFirstRow = std::max(m_table.RowCount() - rowsThatFit, 0);
    m_firstRow = std::clamp(firstRow, 0, lastFirstRow);

    m_page.clear();
    for (int row = m_firstRow; row < std::min(m_firstRow + rowsThatFit, m_table.RowCount()); ++row)
        m_page.push_back(m_table.Row(row));
    ShowPage();

    m_bar.SetRange(0, lastFirstRow);
    m_bar.SetPosition(m_firstRow);
    m_bar.Enable(lastFirstRow > 0);
}

void cRptList::ShowPage()
{
    m_list.Send(LVM_SETITEMCOUNT, m_page.size(), LVSICF_NOSCROLL);
    m_list.Invalidate(false);
}

void cRptList::OnSize(Size client)
{
    if (!m_list.Exists())
        return;
    const int barLeft = client.cx - 1 - m_bar.Bounds().Width();
    m_bar.Move({barLeft, 2, client.cx - 1, client.cy - 1});
    m_list.Move({2, 2, barLeft, client.cy - 1});
    LoadRows(m_firstRow);
}

bool cRptList::OnScroll(win::WindowRef control, int request)
{
    if (control != m_bar)
        return false;
    const int page = std::max(m_table.RowCount() / kPagesPerTable, 1);
    switch (request)
    {
    case SB_LINEUP:
    case SB_LINEDOWN:
        LoadRows(m_firstRow + (request == SB_LINEUP ? -1 : 1));
        break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        LoadRows(m_firstRow + (request == SB_PAGEUP ? -page : page));
        break;
    case SB_TOP:
    case SB_BOTTOM:
        LoadRows(request == SB_TOP ? 0 : m_table.RowCount());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        LoadRows(m_bar.TrackPosition());
        break;
    default:
        break;
    }
    return true;
}

// The list control would take the wheel for its own few rows.
bool cRptList::PreTranslateMessage(MSG& message)
{
    return message.message == WM_MOUSEWHEEL && OnMouseWheel(message);
}

bool cRptList::OnMouseWheel(const MSG& message)
{
    if (!m_list.ClientRect().Contains(m_list.ToClient(win::UnpackPoint(message.lParam))))
        return false;
    LoadRows(m_firstRow - GET_WHEEL_DELTA_WPARAM(message.wParam) / WHEEL_DELTA);
    return true;
}

win::Reply cRptList::OnNotify(NMHDR& notification)
{
    if (notification.hwndFrom != m_list)
        return {};
    switch (notification.code)
    {
    case LVN_GETDISPINFOW:
        GiveCellText(reinterpret_cast<NMLVDISPINFOW&>(notification).item);
        return 0;
    case NM_CUSTOMDRAW:
        return OnListNotify(reinterpret_cast<NMLVCUSTOMDRAW&>(notification));
    case NM_RCLICK:
        OnContextMenu();
        return 1;
    default:
        return {};
    }
}

const PacketTable::Cell* cRptList::CellAt(int item, int column) const
{
    if (item < 0 || item >= std::ssize(m_page) || column < 0 || column >= std::ssize(m_page[item]))
        return nullptr;
    return &m_page[item][column];
}

void cRptList::GiveCellText(LVITEMW& item) const
{
    const PacketTable::Cell* cell = CellAt(item.iItem, item.iSubItem);
    if ((item.mask & LVIF_TEXT) != 0 && item.cchTextMax > 0)
        lstrcpynW(item.pszText, win::ToWide(cell ? cell->text : "").c_str(), item.cchTextMax);
}

LRESULT cRptList::OnListNotify(NMLVCUSTOMDRAW& draw) const
{
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
        return CDRF_NOTIFYSUBITEMDRAW;
    const PacketTable::Cell* cell = CellAt(static_cast<int>(draw.nmcd.dwItemSpec), draw.iSubItem);
    const CellColours colours = cell ? cell->colours : CellColours{};
    draw.clrText = colours.text;
    draw.clrTextBk = colours.background;
    return CDRF_NEWFONT;
}

void cRptList::OnContextMenu()
{
    const win::PopupMenu menu;
    menu.Add(ID_REPORT_LIST_COPY, "Copy");
    if (menu.Track(*this, win::PointerPosition()) == ID_REPORT_LIST_COPY)
        CopyToClipboard();
}

void cRptList::CopyToClipboard() const
{
    const win::WaitCursor waiting;
    win::CopyToClipboard(*this, m_table.ClipboardText());
}

void cRptList::SaveCsv() const
{
    if (m_table.RowCount() == 0)
    {
        ShowMessage("Report Data Not Ready!");
        return;
    }
    // Captures go on behind the file dialog; what is saved is what the user saw when asking for it.
    const PacketTable table = m_table;
    win::FileQuestion question;
    question.filter = "CSV File(*.csv)|*.csv|Text File(*.txt)|*.txt|";
    question.defaultExtension = "csv";
    question.proposedName = "*.csv";
    const std::optional<win::FileAnswer> answer = win::AskFileToSave(Parent(), question);
    if (!answer)
        return;

    m_shell.SendProgress(ProgressOp::Open);
    m_shell.SendProgress(ProgressOp::SetRange, kProgressSteps << 16);
    const bool saved = table.SaveCsv(answer->file, [this, &table](int rowsWritten) {
        const auto step = MulDiv(rowsWritten, kProgressSteps, table.RowCount(), Rounding::Nearest);
        m_shell.SendProgress(ProgressOp::SetPosition, static_cast<std::intptr_t>(step));
    });
    m_shell.SendProgress(ProgressOp::Close);
    if (!saved)
        ShowMessage(PathToUtf8(answer->file) + " Can't Overwrite!");
}

} // namespace kiv
