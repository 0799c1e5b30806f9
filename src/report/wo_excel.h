// Drives Excel through automation for the Excel report: turns a comma-separated file into a workbook or a page.
#pragma once

#include "report/core/excel_plan.h"
#include "win/automation.h"

#include <filesystem>
#include <string_view>

namespace kiv
{

/// For one thread that has started OLE. Every call that reaches Excel shows its own failures and then gives false.
class WoExcel
{
public:
    /// Why the last call refused before Excel was reached.
    enum class Status
    {
        None,
        NotStarted,
        WorkbookExists,
        SourceMissingOrTargetExists,
    };

    /// Starts Excel once to learn its version, and lets it go again; version 0 when Excel is missing.
    WoExcel();
    virtual ~WoExcel();
    WoExcel(const WoExcel&) = delete;
    WoExcel& operator=(const WoExcel&) = delete;

    Status GetStatus() const { return m_status; }
    int Version() const { return m_version; }

    /// An empty workbook saved under `path`. `mode` 1 saves it as CSV, 2 as space-aligned text, 3 as HTML, any other
    /// in Excel's own format.
    bool CreateWorkbook(const std::filesystem::path& path, int mode);
    /// Opens the text file `source` and saves it as `target` in `format`, with fitted columns and, when `chart`, a
    /// chart of `channelColumns` channels over `dataRows` rows. The chart reaches the file when Quit closes it.
    bool ConvertTextToWorkbook(const std::filesystem::path& source, const std::filesystem::path& target,
                               ReportFormat format, int channelColumns, std::int64_t dataRows, bool chart);
    bool AddChart(std::string_view range);
    /// Either text may be empty to leave it out. `colour` is 0x00BBGGRR.
    bool WriteCell(std::string_view cell, std::string_view value, std::string_view font, int points, long colour);
    bool SetVisible(bool visible);
    /// Closes the workbook, saving it, and quits Excel. Does nothing when nothing is held.
    bool Quit();
    static constexpr int GetFlags() { return 256; }

private:
    bool Start();
    void PrepareSheet();
    void OpenFirstSheet();

    Status m_status = Status::None;
    int m_version = 0;
    win::DispatchObject m_application;
    win::DispatchObject m_workbooks;
    win::DispatchObject m_workbook;
    win::DispatchObject m_worksheets;
    win::DispatchObject m_worksheet;
};

} // namespace kiv
