#include "analysis/area_window.h"

#include "analysis/analysis_ids.h"
#include "win/system.h"

#include <utility>

namespace kiv
{

AreaMeas::AreaMeas(TextTable table) : Dialog(IDD_AREA_MEAS), m_table(std::move(table)) {}

void AreaMeas::OnInitDialog()
{
    constexpr int kChannelWidth = 100;
    List().SetExtendedStyle(LVS_EX_GRIDLINES);
    List().Build(m_table, kChannelWidth, LVCFMT_CENTER);
}

void AreaMeas::OnSize(Size client)
{
    List().Move(Rect::At({}, client));
}

win::Reply AreaMeas::OnNotify(NMHDR& notification)
{
    if (List().WantsCopy(notification))
    {
        win::CopyToClipboard(*this, m_table.ToCsv());
    }
    return {};
}

TableList AreaMeas::List() const
{
    return Item<TableList>(IDC_AREA_MEAS_LIST);
}

} // namespace kiv
