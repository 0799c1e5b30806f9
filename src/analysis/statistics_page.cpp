#include "analysis/statistics_page.h"

#include "analysis/analysis_ids.h"
#include "analysis/core/measurements.h"
#include "base/encoding.h"
#include "base/file.h"
#include "instrument/shell.h"
#include "win/file_dialog.h"
#include "win/system.h"

namespace kiv
{
namespace
{

constexpr UINT_PTR TIMER_RPT_MEAS = 1000;
constexpr int kRefreshPeriodMs = 500;
constexpr int kValueWidth = 120;
constexpr int kMargin = 2;
constexpr std::intptr_t kProgressRange = 1000 << 16;

} // namespace

cRptMeas::cRptMeas(const Measurements& measurements, Shell& shell)
    : Dialog(IDD_RPT_MEAS), m_measurements(measurements), m_shell(shell)
{
}

void cRptMeas::CopyToClipboard() const
{
    win::CopyToClipboard(*this, m_measurements.StatisticsTable().ToCsv());
}

void cRptMeas::SaveCsv() const
{
    if (List().RowCount() == 0)
    {
        ShowMessage("Report Data Is Empty!");
        return;
    }
    // Captures go on behind the file dialog, so the table is taken first.
    const std::string text = m_measurements.StatisticsTable().ToCsv();
    const std::optional<win::FileAnswer> answer =
        win::AskFileToSave(*this, {.filter = "CSV File(*.csv)|*.csv|Text File(*.txt)|*.txt|",
                                   .defaultExtension = "csv",
                                   .proposedName = "*.csv"});
    if (!answer)
    {
        return;
    }

    m_shell.SendProgress(ProgressOp::Open);
    m_shell.SendProgress(ProgressOp::SetRange, kProgressRange);
    const bool written = WriteWholeFile(answer->file, ToAnsi(text));
    m_shell.SendProgress(ProgressOp::Close);
    if (!written)
    {
        ShowMessage(PathToUtf8(answer->file) + " Can't Overwrite!");
    }
}

void cRptMeas::OnInitDialog()
{
    List().Build(m_measurements.StatisticsTable(), kValueWidth, LVCFMT_LEFT);
}

win::Reply cRptMeas::OnMessage(const win::Message& message)
{
    if (message.id == WM_SHOWWINDOW)
    {
        OnShowWindow(message.wParam != FALSE);
    }
    return Dialog::OnMessage(message);
}

void cRptMeas::OnShowWindow(bool shown)
{
    if (shown)
    {
        ShowData();
        StartTimer(TIMER_RPT_MEAS, kRefreshPeriodMs);
    }
    else
    {
        StopTimer(TIMER_RPT_MEAS);
    }
}

void cRptMeas::OnTimer(UINT_PTR /*id*/)
{
    ShowData();
}

void cRptMeas::OnSize(Size client)
{
    List().Move(Rect::At({}, client).Inflated(-kMargin, -kMargin));
}

win::Reply cRptMeas::OnNotify(NMHDR& notification)
{
    if (List().WantsCopy(notification))
    {
        CopyToClipboard();
    }
    return {};
}

void cRptMeas::ShowData() const
{
    List().ShowCells(m_measurements.StatisticsTable());
}

TableList cRptMeas::List() const
{
    return Item<TableList>(IDC_RPT_MEAS_LIST);
}

} // namespace kiv
