// How the Excel report divides a record into files, and how it names them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv
{

/// The most data rows that one sheet of that Excel version takes; 0 stands for no Excel.
std::int64_t ExcelRowLimit(int excelVersion);

/// Samples first <= i < end of the frame's buffers.
struct SampleRange
{
    bool operator==(const SampleRange&) const = default;
    std::int64_t Count() const { return end - first; }

    std::int64_t first = 0;
    std::int64_t end = 0;
};

/// `count` samples of `record` centred on `centrePs` (a time from the record's middle sample), moved inside the
/// record where they would leave it. `periodPs` is the frame's sample period.
SampleRange PlaceWindow(SampleRange record, std::int64_t count, std::int64_t centrePs, std::int64_t periodPs);

/// `range` in `files` parts of equal length, the last taking the rest. Never more parts than samples.
std::vector<SampleRange> SplitRange(SampleRange range, int files);

/// What a target's name asks for.
enum class ReportFormat
{
    Workbook, // by Excel, with the extension it is given
    Csv,      // written by us
    Text,     // Excel's space-aligned text
    Html,     // by Excel
};

/// A target and the names of its parts: "base.ext", "base_1.ext", ... The extension comes from the file name alone,
/// so that a dot in a folder's name does not cut the path.
class ReportTarget
{
public:
    /// `fallbackExtension` (without a dot) is used when the name has none.
    ReportTarget(std::filesystem::path path, std::string_view fallbackExtension);

    /// By the extension, lower-cased: "csv" and "txt" choose their formats, anything else `otherwise`.
    ReportFormat FormatFor(ReportFormat otherwise) const;
    std::filesystem::path Part(int index) const;
    const std::string& Extension() const { return m_extension; }

private:
    std::filesystem::path m_folder;
    std::string m_stem;
    std::string m_extension;
};

/// The FileFormat of Workbook.SaveAs for a target's format and extension, in that Excel version's numbering.
int ExcelFileFormat(ReportFormat format, std::string_view extension, int excelVersion);

/// "A2:C1001": the chart's data, the times in column A and the channels right of it, under the header row.
std::string ChartRange(int channelColumns, std::int64_t dataRows);

} // namespace kiv
