#include "report/core/packet_table.h"

#include "base/arithmetic.h"
#include "base/encoding.h"
#include "base/file.h"
#include "base/text.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr int kTimestampWidth = 120;

} // namespace

PacketTable::PacketTable()
{
    // Readable until a header brings a palette: even entries are for text, odd ones for backgrounds.
    for (std::size_t index = 0; index < m_palette.size(); ++index)
        m_palette[index] = index % 2 == 0 ? kBlack : kWhite;
}

PacketTable::Change PacketTable::Update(std::shared_ptr<const DecodedFrame> frame)
{
    if (!frame || frame->reportText.empty())
        return Change::None;
    m_frame = std::move(frame);
    std::string_view lines = m_frame->reportText;
    const std::string_view header = TakeUntil(lines, '\n');
    const bool isNewHeader = m_columns.empty() || header != m_header;
    if (isNewHeader)
        ParseHeader(header);
    AppendRows(lines);
    return isNewHeader ? Change::ColumnsAndRows : Change::Rows;
}

void PacketTable::ParseHeader(std::string_view header)
{
    m_header = header;
    m_columns = {{"Timestamp", kTimestampWidth}};
    if (!m_frame->columnWidths)
        return;
    ParsePalette(TakeUntil(header, ','), m_palette);
    for (const std::int32_t width : *m_frame->columnWidths)
        m_columns.push_back({FromAnsi(TakeUntil(header, ',')), width});
}

void PacketTable::AppendRows(std::string_view lines)
{
    m_rowOffsets.clear();
    while (!lines.empty())
    {
        const auto offset = static_cast<std::uint32_t>(m_frame->reportText.size() - lines.size());
        if (ParsePacketLine(TakeUntil(lines, '\n')))
            m_rowOffsets.push_back(offset);
    }
}

PacketLine PacketTable::LineOf(int row) const
{
    std::string_view rest =
        std::string_view(m_frame->reportText).substr(m_rowOffsets.at(static_cast<std::size_t>(row)));
    return ParsePacketLine(TakeUntil(rest, '\n')).value();
}

// Times count from the middle of the record.
std::string PacketTable::TimeOf(const PacketLine& line) const
{
    return FormatTimeText(m_frame->sampleRate, SaturatingSub(line.sampleIndex, m_frame->recordLengthPlus1 / 2));
}

std::vector<PacketTable::Cell> PacketTable::Row(int row) const
{
    const PacketLine line = LineOf(row);
    std::vector<std::string> texts = SplitFields(line.cells);
    texts.insert(texts.begin(), TimeOf(line));
    texts.resize(m_columns.size());

    std::vector<Cell> cells;
    cells.reserve(texts.size());
    for (const std::string& text : texts)
        cells.push_back(
            {FromAnsi(text), ParseColourCode(line.colourCode, cells.size(), m_palette).value_or(CellColours{})});
    return cells;
}

std::string PacketTable::ClipboardText() const
{
    std::string text = HeaderLine("\r\n");
    for (int row = 0; row < RowCount(); ++row)
        AppendRowLine(text, row, "\r\n");
    return FromAnsi(text);
}

bool PacketTable::SaveCsv(const std::filesystem::path& file, const std::function<void(int)>& progress) const
{
    constexpr int kRowsAtOnce = 4096;
    FileReplacement csv(file);
    csv.Write(HeaderLine("\n"));
    for (int row = 0; row < RowCount() && csv.Ok();)
    {
        std::string lines;
        for (const int end = std::min(row + kRowsAtOnce, RowCount()); row < end; ++row)
            AppendRowLine(lines, row, "\n");
        csv.Write(lines);
        progress(row);
    }
    return csv.Commit();
}

std::string PacketTable::HeaderLine(std::string_view lineEnd) const
{
    std::string out;
    for (const Column& column : m_columns)
        out.append(&column == m_columns.data() ? "" : ",").append(ToAnsi(column.name));
    return out.append(lineEnd);
}

void PacketTable::AppendRowLine(std::string& out, int row, std::string_view lineEnd) const
{
    if (const PacketLine line = LineOf(row); line.IsWellClosed())
        out.append(TimeOf(line)).append(",").append(line.cells).append(lineEnd);
}

} // namespace kiv
