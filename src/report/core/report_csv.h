// The comma-separated file that the Excel report writes: a time in picoseconds and the channels in microvolts.
#pragma once

#include "files/core/export/export_source.h"
#include "report/core/excel_plan.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kiv
{

/// The samples of one report, as its rows read them.
class ReportSamples
{
public:
    virtual ~ReportSamples() = default;

    virtual int ColumnCount() const = 0;
    /// A column without data is written as 0 on every row.
    virtual bool HasData(int column) const = 0;
    virtual std::int64_t Microvolts(int column, std::int64_t index) const = 0;
    virtual std::int64_t Picoseconds(std::int64_t index) const = 0;
};

/// The rows are those of QuickSave's files, with the same three units whatever the number of channels, as readers of
/// these files expect.
inline constexpr std::string_view kReportCsvHeader = kMicrovoltCsvHeader;

void AppendReportRow(std::string& out, const ReportSamples& samples, std::int64_t index);

/// Counts rows towards a total and reports about 950 steps, whatever the total.
class ReportProgress
{
public:
    static constexpr int kSteps = 950;

    /// `show` gets the position from 0 to 1000.
    ReportProgress(std::int64_t totalRows, std::function<void(int)> show);
    void CountRow()
    {
        if (++m_rows >= m_nextMark)
            Advance();
    }

private:
    void Advance();

    std::int64_t m_total;
    std::int64_t m_rows = 0;
    std::int64_t m_nextMark;
    std::function<void(int)> m_show;
};

/// Writes the header and the rows of `range` beside `target`, which it replaces only when all is written: an old
/// file stays whole after a failure. False when the file cannot be written.
[[nodiscard]] bool SaveReportCsv(const std::filesystem::path& target, const ReportSamples& samples, SampleRange range,
                                 ReportProgress& progress);

} // namespace kiv
