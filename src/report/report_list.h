// The Report window's "Bus decode" page. A capture can hold millions of packets, so the list control only ever holds
// the rows that fit, and the page has a scroll bar of its own.
#pragma once

#include "report/core/packet_table.h"
#include "win/dialog.h"

#include <memory>
#include <vector>

namespace kiv
{

class Shell;

class cRptList : public win::Dialog
{
public:
    explicit cRptList(Shell& shell);

    /// Shows a result's packets, keeping the column widths and the scroll position where it can. A result without
    /// report text empties the page and gives false; the stored rows return with the next scroll or resize.
    bool Update(std::shared_ptr<const DecodedFrame> frame);

    /// Empties the page if that was requested, and repaints it.
    void Clear();
    void RequestClear() { m_isClearPending = true; }

    /// All rows, as comma-separated text.
    void CopyToClipboard() const;
    void SaveCsv() const;

private:
    void OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(Size client) override;
    bool OnScroll(win::WindowRef control, int request) override;
    win::Reply OnNotify(NMHDR& notification) override;
    bool PreTranslateMessage(MSG& message) override;

    void ResetColumns();
    void LoadRows(int firstRow);
    void ShowPage();
    bool OnMouseWheel(const MSG& message);
    void OnContextMenu();
    void GiveCellText(LVITEMW& item) const;
    LRESULT OnListNotify(NMLVCUSTOMDRAW& draw) const;
    const PacketTable::Cell* CellAt(int item, int column) const;

    Shell& m_shell;
    win::ListView m_list;
    win::ScrollBar m_bar;
    PacketTable m_table;
    int m_firstRow = 0;
    std::vector<std::vector<PacketTable::Cell>> m_page;
    bool m_isClearPending = false;
};

} // namespace kiv
