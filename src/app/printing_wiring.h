// Ties printing, the report picture and the Word and Excel reports into the main window.
#pragma once

#include "report/office_reports.h"
#include "report/screen_printing.h"

namespace kiv
{

class CKivDlg;

class PrintingWiring
{
public:
    explicit PrintingWiring(CKivDlg& main);

    /// A report thread is alive; closing waits for it.
    bool IsBusy() const { return m_reports.IsRunning(); }

private:
    CKivDlg& m_main;
    ScreenPrinting m_printing;
    OfficeReports m_reports;
};

} // namespace kiv
