#include "report/core/report_syntax.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "instrument/split_text.h"

#include <algorithm>
#include <charconv>

namespace kiv
{
namespace
{

constexpr std::string_view kIndexedMark = "|@";
constexpr std::string_view kDirectMark = "||";
constexpr std::size_t kMarkSize = 2;
constexpr std::size_t kDigitsPerColour = 6;

std::size_t FindMark(std::string_view line, std::size_t from)
{
    for (std::size_t bar = line.find('|', from); bar != line.npos; bar = line.find('|', bar + 1))
    {
        if (const auto mark = line.substr(bar, kMarkSize); mark == kIndexedMark || mark == kDirectMark)
            return bar;
    }
    return line.npos;
}

/// The `index`th number of `digits` digits behind a code's opening pair.
std::optional<std::uint32_t> CodeNumber(std::string_view code, std::size_t index, std::size_t digits, int base)
{
    const std::string_view body = code.substr(kMarkSize, code.find('|', kMarkSize) - kMarkSize);
    if (body.size() < (index + 1) * digits)
        return std::nullopt;
    const char* const first = body.data() + index * digits;
    std::uint32_t number = 0;
    if (std::from_chars(first, first + digits, number, base).ptr != first + digits)
        return std::nullopt;
    return number;
}

std::optional<Colour> DirectColour(std::string_view code, std::size_t index)
{
    return CodeNumber(code, index, kDigitsPerColour, 16);
}

std::optional<Colour> GetPaletteColour(std::string_view code, std::size_t index, const ReportPalette& palette)
{
    const auto entry = CodeNumber(code, index, 1, static_cast<int>(palette.size()));
    return entry ? std::optional(palette[*entry]) : std::nullopt;
}

} // namespace

std::optional<PacketLine> ParsePacketLine(std::string_view line)
{
    const std::size_t opening = FindMark(line, 0);
    const std::size_t closing = opening == line.npos ? line.npos : FindMark(line, opening + kMarkSize);
    const std::size_t comma = closing == line.npos ? line.npos : line.find(',', closing);
    if (comma == line.npos)
        return std::nullopt;
    const std::size_t codeEnd = closing + kMarkSize;
    return PacketLine{line.substr(opening, codeEnd - opening), LeadingInt64(line.substr(codeEnd, comma - codeEnd)),
                      line.substr(comma + 1)};
}

std::optional<CellColours> ParseColourCode(std::string_view code, std::size_t column, const ReportPalette& palette)
{
    const auto colourAt = [&](std::size_t index) -> std::optional<Colour> {
        if (code.starts_with(kIndexedMark))
            return GetPaletteColour(code, index, palette);
        return code.starts_with(kDirectMark) ? DirectColour(code, index) : std::nullopt;
    };
    const std::optional<Colour> text = colourAt(2 * column);
    const std::optional<Colour> background = colourAt(2 * column + 1);
    if (!text || !background)
        return std::nullopt;
    return CellColours{*text, *background};
}

void ParsePalette(std::string_view code, ReportPalette& palette)
{
    if (!code.starts_with(kDirectMark))
        return;
    for (std::size_t index = 0; index < palette.size(); ++index)
        palette[index] = DirectColour(code, index).value_or(palette[index]);
}

std::vector<std::string> SplitFields(std::string_view text)
{
    return SplitText(text, ",", {.quotes = true, .escapes = true, .keepEmpty = true});
}

std::string FormatTimeText(std::int64_t sampleRate, std::int64_t samples)
{
    struct Unit
    {
        std::uint64_t picoseconds;
        std::string_view name;
    };
    static constexpr Unit kUnits[] = {
        {1'000'000'000'000, " S"}, {1'000'000'000, " ms"}, {1'000'000, " us"}, {1000, " ns"}, {1, " ps"}};

    const std::uint64_t time = sampleRate > 0 ? Magnitude(MulDiv(samples, PowerOfTen(12), sampleRate)) : 0;
    if (time == 0)
        return "0";
    const Unit& unit = *std::ranges::find_if(kUnits, [time](const Unit& each) { return time >= each.picoseconds; });
    const std::string number = Format("%.6f", static_cast<double>(time) / static_cast<double>(unit.picoseconds));
    return Format("%s%s%s", samples < 0 ? "-" : "", TrimRight(TrimRight(number, "0"), "."), unit.name);
}

} // namespace kiv
