#include "app/report_window_wiring.h"

#include "app/kiv_dlg.h"

namespace kiv
{

ReportWindowWiring::ReportWindowWiring(CKivDlg& main)
    : m_pReportWnd(main.m_instrument, main.m_shell, main.m_bus.Bridge(), main.m_analysis.measurements)
{
    main.m_routes.OnMessage(UM_SHOW_REPORT, [this, &main] { m_pReportWnd.OnShowReportWnd(main); });
}

} // namespace kiv
