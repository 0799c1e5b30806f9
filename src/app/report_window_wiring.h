// Ties the Report window into the main window.
#pragma once

#include "report/report_window.h"

namespace kiv
{

class CKivDlg;

class ReportWindowWiring
{
public:
    explicit ReportWindowWiring(CKivDlg& main);

    bool IsShown() const { return m_pReportWnd.Exists() && m_pReportWnd.IsVisible(); }

private:
    Report m_pReportWnd;
};

} // namespace kiv
