// The rows of the Report window's "Bus decode" page: the latest result's report text, with an index of its lines.
#pragma once

#include "bus/core/decoded_frame.h"
#include "report/core/report_syntax.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

class PacketTable
{
public:
    struct Column
    {
        std::string name;
        int width; ///< pixels
    };

    struct Cell
    {
        std::string text;
        CellColours colours;
    };

    enum class Change
    {
        None, ///< the result has no report text; the rows stay
        Rows,
        ColumnsAndRows,
    };

    PacketTable();

    /// Keeps the frame, so that a row is only taken apart when it is asked for.
    Change Update(std::shared_ptr<const DecodedFrame> frame);

    /// "Timestamp" first; none before the first result.
    const std::vector<Column>& Columns() const { return m_columns; }
    int RowCount() const { return static_cast<int>(m_rowOffsets.size()); }

    /// One cell for each column, in UTF-8.
    std::vector<Cell> Row(int row) const;

    /// The column names and all rows, separated by commas, with CR LF line ends, in UTF-8.
    std::string ClipboardText() const;

    /// The same with LF line ends, in the ANSI code page. `progress` is told the rows written every now and then.
    /// False when the file could not be written; an older one is then untouched.
    [[nodiscard]] bool SaveCsv(const std::filesystem::path& file, const std::function<void(int)>& progress) const;

private:
    std::string HeaderLine(std::string_view lineEnd) const;
    void AppendRowLine(std::string& out, int row, std::string_view lineEnd) const;
    void ParseHeader(std::string_view header);
    void AppendRows(std::string_view lines);
    PacketLine LineOf(int row) const;
    std::string TimeOf(const PacketLine& line) const;

    std::shared_ptr<const DecodedFrame> m_frame;
    std::string m_header;
    std::vector<Column> m_columns;
    ReportPalette m_palette;
    std::vector<std::uint32_t> m_rowOffsets; ///< into the frame's report text
};

} // namespace kiv
