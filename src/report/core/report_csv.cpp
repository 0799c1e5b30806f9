#include "report/core/report_csv.h"

#include "base/file.h"
#include "base/format.h"

#include <algorithm>

namespace kiv
{
namespace
{

// Large writes keep a record of millions of rows quick; the buffer never grows past its reserve.
constexpr std::size_t kBufferBytes = 1 << 20;
constexpr std::size_t kFlushAbove = 999'000;

constexpr int kFullScale = 1000;

} // namespace

void AppendReportRow(std::string& out, const ReportSamples& samples, std::int64_t index)
{
    AppendMicrovoltRow(out, samples.Picoseconds(index), samples.ColumnCount(),
                       [&](int column) { return samples.HasData(column) ? samples.Microvolts(column, index) : 0; });
}

ReportProgress::ReportProgress(std::int64_t totalRows, std::function<void(int)> show)
    : m_total(std::max<std::int64_t>(totalRows, 1)), m_nextMark(std::max<std::int64_t>(m_total / kSteps, 1)),
      m_show(std::move(show))
{
}

void ReportProgress::Advance()
{
    const std::int64_t rows = std::min(m_rows, m_total);
    if (m_show)
        m_show(static_cast<int>(rows * kFullScale / m_total));
    // The next mark lies one step further on, so that a total below kSteps moves the bar once a row.
    const std::int64_t step = std::max<std::int64_t>(m_total / kSteps, 1);
    m_nextMark = m_rows + step;
}

bool SaveReportCsv(const std::filesystem::path& target, const ReportSamples& samples, SampleRange range,
                   ReportProgress& progress)
{
    FileReplacement file(target);
    std::string buffer;
    buffer.reserve(kBufferBytes);
    buffer += kReportCsvHeader;
    for (std::int64_t index = range.first; index < range.end; ++index)
    {
        AppendReportRow(buffer, samples, index);
        progress.CountRow();
        if (buffer.size() > kFlushAbove)
        {
            if (!file.Write(buffer))
                return false;
            buffer.clear();
        }
    }
    return file.Write(buffer) && file.Commit();
}

} // namespace kiv
