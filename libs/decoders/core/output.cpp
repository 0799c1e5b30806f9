#include "decoders/core/output.h"

#include "decoders/core/item_words.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_library.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kiv::decoders
{
namespace
{

constexpr std::size_t kMostItems = 6'000'000;
constexpr std::size_t kMostReportBytes = 60'000'000;

constexpr Column kStatusColumn = {"Status", 130};
constexpr std::string_view kIdleText = "I";
constexpr std::string_view kRowCodeMark = "|@";

// Text and background as 0xbbggrr, in the order of Tone. They make up the report's palette.
constexpr std::array<std::array<std::uint32_t, 2>, 6> kToneColours = {{
    {0x000000, 0xFFFFFF}, // Plain: black on white
    {0x602000, 0xFFEEDC}, // Address: blue
    {0x000000, 0xDCFAFF}, // Data: yellow
    {0x004800, 0xE0F8E0}, // Check: green
    {0x000000, 0x80D0FF}, // Marked: orange
    {0xFFFFFF, 0x2828C8}, // Error: white on red
}};

constexpr std::string_view kPaletteDigits = "XX23456789AB"; // two per tone; a plain cell has no colours of its own

void AppendCell(std::string& report, std::string_view text)
{
    const std::string_view quote = text.find(',') == std::string_view::npos ? "" : "\"";
    report.append(",").append(quote).append(text).append(quote);
}

} // namespace

Output::Output(std::span<const Column> columns)
{
    Restart(columns);
}

void Output::Restart(std::span<const Column> columns)
{
    m_columns = columns;
    m_widths.clear();
    m_positions.clear();
    m_words.clear();
    m_fieldEnd = 0;
    m_report = "||";
    for (const auto& [text, background] : kToneColours)
        m_report += HexText(text, 24) + HexText(background, 24);
    m_report += '|';
    const auto addColumn = [this](const Column& column) {
        AppendCell(m_report, column.name);
        m_widths.push_back(column.widthPixels);
    };
    std::ranges::for_each(columns, addColumn);
    addColumn(kStatusColumn);
    m_report += '\n';
}

void Output::AddField(Interval where, std::string_view text, Faults faults)
{
    if (IsFull())
        return;
    if (!m_positions.empty() && where.begin > m_fieldEnd + 1)
    {
        AddItems(m_fieldEnd, kIdleText);
    }
    std::string shown(text);
    if (faults.AnyOnTheBus())
    {
        AppendSpaced(shown, "!" + (text.empty() ? faults.Text() : ""));
    }
    else if (IsUnboxedFieldText(text))
    {
        shown = ' ' + shown + ' '; // a value that happens to be such a letter keeps its box
    }
    AddItems(where.begin, shown);
    m_fieldEnd = where.end;
}

void Output::AddItems(Sample at, std::string_view text)
{
    // Items at one position would merge into one field.
    if (!m_positions.empty())
        at = std::max(at, Sample{m_positions.back()} + 1);
    PackText(text, m_words);
    m_positions.resize(m_words.size(), static_cast<std::int32_t>(at));
}

void Output::AddRow(const Row& row)
{
    if (IsFull())
        return;
    if (row.faults.Any())
    {
        WriteRow(row, row.faults.Text(), row.faults.AnyOnTheBus() ? Tone::Error : Tone::Plain);
    }
    else
    {
        WriteRow(row, "", Tone::Plain);
    }
}

void Output::AddNote(Sample at, std::string_view note, Tone tone)
{
    WriteRow({.at = at, .cells = {}}, note, tone);
}

void Output::WriteRow(const Row& row, std::string_view status, Tone statusTone)
{
    const auto cell = [&row](std::size_t column) {
        return column < row.cells.size() ? row.cells.begin()[column] : std::string_view();
    };
    std::array<char, 24> stamp;
    const std::string_view time(stamp.data(), std::to_chars(stamp.data(), stamp.data() + stamp.size(), row.at).ptr);

    // A report holds many thousand rows, so each is written in place, into room for the longest it can be.
    const std::size_t cells = m_columns.size() + 1;
    std::size_t longest = 2 * kRowCodeMark.size() + 2 * (cells + 1) + time.size() + cells + 1;
    for (std::size_t column = 0; column < cells; ++column)
        longest += (column < m_columns.size() ? cell(column) : status).size() + 2;
    const std::size_t start = m_report.size();
    m_report.resize(start + longest);
    char* const begin = m_report.data() + start;
    char* out = begin;
    const auto put = [&out](std::string_view text) { out = std::ranges::copy(text, out).out; };
    const auto colours = [&put](Tone tone) { put(kPaletteDigits.substr(2 * static_cast<std::size_t>(tone), 2)); };

    put(kRowCodeMark);
    colours(row.marked ? Tone::Marked : Tone::Plain); // the time stamp
    for (std::size_t column = 0; column < m_columns.size(); ++column)
    {
        const Tone tone = cell(column).empty() ? Tone::Plain : m_columns[column].tone;
        colours(row.marked ? Tone::Marked : tone);
    }
    colours(statusTone);
    put(kRowCodeMark);
    put(time);
    for (std::size_t column = 0; column < cells; ++column)
    {
        const std::string_view text = column < m_columns.size() ? cell(column) : status;
        const std::string_view quote = text.find(',') == std::string_view::npos ? "" : "\"";
        put(",");
        put(quote);
        put(text);
        put(quote);
    }
    put("\n");
    m_report.resize(start + static_cast<std::size_t>(out - begin));
}

bool Output::RequireBitLength(double bitLength)
{
    if (bitLength >= kFewestSamplesPerBit)
        return true;
    AddNote(0, "Sample rate too low");
    return false;
}

bool Output::IsFull() const
{
    return m_words.size() >= kMostItems || m_report.size() >= kMostReportBytes;
}

void Output::Finish()
{
    if (IsFull())
        AddNote(m_fieldEnd, "Too many packets: the rest is not decoded");
    if (!m_positions.empty())
    {
        AddItems(m_fieldEnd, kIdleText);
    }
}

} // namespace kiv::decoders
