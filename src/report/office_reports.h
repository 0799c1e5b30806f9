// The Word and Excel reports: each runs on a worker thread of its own, one report at a time.
#pragma once

#include "base/loan_desk.h"
#include "win/window_ref.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace kiv
{

class LogMapFile;
class Shell;
struct Instrument;

/// The JPEG files that a report asks the user-interface thread to draw the screen into, with UM_RENDER_REPORT_PICTURE.
using PictureRequests = LoanDesk<const std::filesystem::path>;

/// What one report works with. The request's target is a copy, so that the next remote command cannot change it.
struct ReportJob
{
    Instrument& instrument;
    Shell& shell;
    const LogMapFile& logMap;
    PictureRequests& pictures;
    win::WindowRef owner;
    std::filesystem::path target; ///< absolute; empty: ask the user
    bool mayReplace = false;      ///< the remote command that named the target may replace it

    /// Only a remote command names the target in advance, and nobody need be at the instrument then.
    bool IsUnattended() const { return !target.empty(); }
    /// Says why the report writes nothing more. Unattended, the box does not hold the report.
    void ShowError(const std::string& text, std::string_view caption = {}) const;
};

/// On the report's worker thread, which has started OLE.
void WordReport(const ReportJob& job);
/// `html` asks Excel for a web page instead of a workbook.
void ExcelReport(const ReportJob& job, bool html);

/// For the user-interface thread.
class OfficeReports
{
public:
    OfficeReports(Instrument& instrument, Shell& shell, const LogMapFile& logMap);
    /// Waits for a running report.
    ~OfficeReports();
    OfficeReports(const OfficeReports&) = delete;
    OfficeReports& operator=(const OfficeReports&) = delete;

    /// The window that owns the reports' dialogs; set once it exists.
    void SetOwner(win::WindowRef owner) { m_owner = owner; }

    /// UM_WORD_REPORT and UM_EXCEL_REPORT (with kExcelWorkbook or kExcelHtml). Ignored while a report runs.
    void OnStartWordReport();
    void OnStartExcelReport(std::intptr_t mode);

    /// A report thread is still alive. Closing waits until it is not.
    bool IsRunning() const { return m_running; }

    /// The pictures that the running report waits for, by the ticket that UM_RENDER_REPORT_PICTURE carries.
    const PictureRequests& Pictures() const { return m_pictures; }

private:
    template <class Report>
    void Start(Report report);

    Instrument& m_instrument;
    Shell& m_shell;
    const LogMapFile& m_logMap;
    win::WindowRef m_owner;
    std::atomic<bool> m_running = false;
    PictureRequests m_pictures;
    std::thread m_worker;
};

} // namespace kiv
