// What a decoder produces: the fields drawn under the traces, and the rows of the Report window.
#pragma once

#include "decoders/core/faults.h"
#include "decoders/core/line.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::decoders
{

// The colours of a report cell.
enum class Tone
{
    Plain,
    Address,
    Data,
    Check,
    Marked,
    Error
};

struct Column
{
    std::string_view name;
    std::int32_t widthPixels;
    Tone tone = Tone::Plain; // of its cells that are not empty
};

struct Row
{
    Sample at = 0;
    std::initializer_list<std::string_view> cells; // one per column; the last column, "Status", is added here
    Faults faults = {};
    bool marked = false;
};

// Its size is bounded whatever the input: once it is full it takes nothing more, and the report's last row says so.
class Output
{
public:
    explicit Output(std::span<const Column> columns);

    // Empty again, with these columns, keeping the memory it has.
    void Restart(std::span<const Column> columns);

    // A boxed field, marked when it has faults. Fields must come in order; the time between them is idle.
    void AddField(Interval where, std::string_view text, Faults faults = {});
    void AddRow(const Row& row);

    // A row that has nothing but a status.
    void AddNote(Sample at, std::string_view note, Tone tone = Tone::Error);

    // Whether a bit of this many samples can be decoded; if not, the report says so.
    bool RequireBitLength(double bitLength);

    // Decoders stop when this turns true.
    bool IsFull() const;

    // Closes the last field. Call once, after decoding.
    void Finish();

    // Entry i of both arrays is one item; the items of a field share their position.
    std::span<const std::int32_t> Positions() const { return m_positions; }
    std::span<const std::int32_t> Words() const { return m_words; }
    const std::string& ReportText() const { return m_report; }
    std::span<const std::int32_t> ColumnWidths() const { return m_widths; }

private:
    void AddItems(Sample at, std::string_view text);
    void WriteRow(const Row& row, std::string_view status, Tone statusTone);

    std::span<const Column> m_columns;
    std::vector<std::int32_t> m_widths;
    std::vector<std::int32_t> m_positions;
    std::vector<std::int32_t> m_words;
    std::string m_report;
    Sample m_fieldEnd = 0;
};

} // namespace kiv::decoders
