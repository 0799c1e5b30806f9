#include "report/office_reports.h"

#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "instrument/threads.h"
#include "report/unattended_automation.h"
#include "win/com.h"

#include <chrono>

namespace kiv
{
namespace
{

using namespace std::chrono_literals;

/// Stops the capture for the report's life and lets it run again afterwards if it ran before. The frame must not
/// change while it is written, so it waits for the stop.
class ReportCapturePause
{
public:
    explicit ReportCapturePause(RunControl& run) : m_run(run), m_wasRunning(!run.IsInStop())
    {
        if (!m_wasRunning)
            return;
        m_run.m_fRunStopRequest = true;
        const auto giveUp = std::chrono::steady_clock::now() + kLongestStop;
        while (!m_run.IsInStop() && m_run.m_fCapturing && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(kPoll);
    }
    ~ReportCapturePause()
    {
        // A request that the capture has not taken yet is simply withdrawn; a stop that it has made is undone.
        if (m_wasRunning && !m_run.m_fRunStopRequest.exchange(false))
            m_run.m_fRunStopRequest = true;
    }
    ReportCapturePause(const ReportCapturePause&) = delete;
    ReportCapturePause& operator=(const ReportCapturePause&) = delete;

private:
    static constexpr auto kPoll = 10ms;
    static constexpr auto kLongestStop = 10s;

    RunControl& m_run;
    bool m_wasRunning;
};

} // namespace

void ReportJob::ShowError(const std::string& text, std::string_view caption) const
{
    shell.Tell(IsUnattended(), text, BoxStyle::Error | BoxStyle::Topmost, caption);
}

OfficeReports::OfficeReports(Instrument& instrument, Shell& shell, const LogMapFile& logMap)
    : m_instrument(instrument), m_shell(shell), m_logMap(logMap)
{
}

OfficeReports::~OfficeReports()
{
    if (m_worker.joinable())
        m_worker.join();
}

void OfficeReports::OnStartWordReport()
{
    Start([](const ReportJob& job) { WordReport(job); });
}

void OfficeReports::OnStartExcelReport(std::intptr_t mode)
{
    const bool html = mode == kExcelHtml;
    Start([html](const ReportJob& job) { ExcelReport(job, html); });
}

template <class Report>
void OfficeReports::Start(Report report)
{
    FileState& files = m_instrument.files;
    ReportJob job{m_instrument, m_shell, m_logMap, m_pictures, m_owner, {}, files.m_fRemoteExport};
    if (!files.m_strExportPath.empty())
        job.target = std::filesystem::absolute(files.m_strExportPath);
    files.m_strExportPath.clear();
    files.m_fRemoteExport = false;
    if (m_running)
        return; // the running report clears the busy flag when it ends
    if (m_worker.joinable())
        m_worker.join();

    m_running = true;
    m_instrument.run.reportRunning = true;
    m_worker = StartThread([this, report, job = std::move(job)] {
        {
            const win::Ole ole;
            const UnattendedAutomation unattended(job.IsUnattended() ? &m_shell : nullptr);
            const ReportCapturePause pause(m_instrument.run);
            report(job);
        }
        m_instrument.files.m_fExportBusy = false;
        m_instrument.run.reportRunning = false;
        m_shell.InvalidateAll();
        // Last: once it is clear, the window may close and destroy this object.
        m_running = false;
    });
    m_shell.Repaint();
}

} // namespace kiv
