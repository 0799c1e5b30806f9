#include "report/core/excel_plan.h"

#include "base/encoding.h"
#include "base/format.h"
#include "base/text.h"

#include <algorithm>

namespace kiv
{
namespace
{

// Excel's enumeration of file formats.
constexpr int kXlWorkbookNormal = -4143; // ".xls" files, before version 12
constexpr int kXlExcel8 = 56;            // ".xls" files, from version 12 on
constexpr int kXlFormattedText = 36;
constexpr int kXlHtml = 44;
constexpr int kXlOpenXmlWorkbook = 51;

constexpr int kFirstOpenXmlVersion = 12;

} // namespace

std::int64_t ExcelRowLimit(int excelVersion)
{
    return excelVersion < kFirstOpenXmlVersion ? 65'000 : 1'048'000;
}

SampleRange PlaceWindow(SampleRange record, std::int64_t count, std::int64_t centrePs, std::int64_t periodPs)
{
    count = std::clamp<std::int64_t>(count, 0, record.Count());
    periodPs = std::max<std::int64_t>(periodPs, 1);
    // The centre as an index, without multiplying times by rates, which overflows for long records.
    const std::int64_t middle = record.first + record.Count() / 2;
    const std::int64_t centre = middle + centrePs / periodPs;
    const std::int64_t first = std::clamp(centre - count / 2, record.first, record.end - count);
    return {first, first + count};
}

std::vector<SampleRange> SplitRange(SampleRange range, int files)
{
    const std::int64_t points = std::max<std::int64_t>(range.Count(), 0);
    const std::int64_t parts = std::clamp<std::int64_t>(files, 1, std::max<std::int64_t>(points, 1));
    const std::int64_t each = points / parts;
    std::vector<SampleRange> result;
    for (std::int64_t part = 0; part < parts; ++part)
    {
        const std::int64_t first = range.first + part * each;
        result.push_back({first, part + 1 == parts ? range.first + points : first + each});
    }
    return result;
}

ReportTarget::ReportTarget(std::filesystem::path path, std::string_view fallbackExtension)
    : m_folder(path.parent_path())
{
    const std::filesystem::path name = path.filename();
    if (name.has_extension())
    {
        m_stem = PathToUtf8(name.stem());
        m_extension = PathToUtf8(name.extension()).substr(1);
    }
    else
    {
        m_stem = PathToUtf8(name);
        m_extension = fallbackExtension;
    }
}

ReportFormat ReportTarget::FormatFor(ReportFormat otherwise) const
{
    const std::string extension = ToLower(m_extension);
    if (extension == "csv")
        return ReportFormat::Csv;
    if (extension == "txt")
        return ReportFormat::Text;
    return otherwise;
}

std::filesystem::path ReportTarget::Part(int index) const
{
    const std::string name =
        index == 0 ? Format("%s.%s", m_stem, m_extension) : Format("%s_%d.%s", m_stem, index, m_extension);
    return m_folder / PathFromUtf8(name);
}

int ExcelFileFormat(ReportFormat format, std::string_view extension, int excelVersion)
{
    switch (format)
    {
    case ReportFormat::Html:
        return kXlHtml;
    case ReportFormat::Text:
        return kXlFormattedText;
    default:
        if (ToLower(extension) == "xls")
            return excelVersion < kFirstOpenXmlVersion ? kXlWorkbookNormal : kXlExcel8;
        return kXlOpenXmlWorkbook;
    }
}

std::string ChartRange(int channelColumns, std::int64_t dataRows)
{
    return Format("A2:%c%d", static_cast<char>('A' + channelColumns), dataRows + 1);
}

} // namespace kiv
