#include "widgets/core/pattern_entry.h"

#include "base/bit_pattern.h"
#include "base/text.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr std::string_view kDecimalOnly = "23456789";

// How the text is to be read, with any suffix that it implies.
struct Reading
{
    std::string text;
    Radix radix;
    bool complete;
};

bool HasAnyOf(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != text.npos;
}

bool HasOnly(std::string_view text, std::string_view characters)
{
    return text.find_first_not_of(characters) == text.npos;
}

int DecimalDigitsOfLargest(int bits)
{
    return bits >= 32 ? 0 : static_cast<int>(std::to_string((1U << bits) - 1).size());
}

Reading Read(const std::string& text, int bits)
{
    const int length = static_cast<int>(text.size());
    if (text.ends_with('b'))
        return {text, Radix::Binary, length == bits + 1};
    if (text.ends_with('h'))
        return {text, Radix::Hex, length == (bits + 3) / 4 + 1};
    if (length > 0 && (bits == 1 || (bits < 4 && HasAnyOf(text, kDecimalOnly))))
        return {text, Radix::Decimal, true};
    if (length > DecimalDigitsOfLargest(bits) && HasOnly(text, "01x"))
        return {text + 'b', Radix::Binary, length == bits};
    if (length == bits / 4 && HasAnyOf(text, "abcdef") && HasOnly(text, "0123456789abcdefx"))
        return {text + 'h', Radix::Hex, true};
    return {text, Radix::Decimal, false};
}

std::string_view WithoutLeadingZeros(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
}

// A text is valid when the pattern holds all that it says, and so gives it back.
bool SurvivesRoundTrip(const Reading& reading, int bits)
{
    const std::string_view typed = WithoutLeadingZeros(reading.text);
    BitPattern pattern(bits);
    pattern.Parse(typed);
    return EqualsNoCase(WithoutLeadingZeros(pattern.Format(reading.radix)), typed);
}

} // namespace

PatternEntry JudgePatternEntry(std::string_view typed, int bits)
{
    if (typed.empty())
        return {};
    const std::string text = ToLower(typed);
    const Reading reading = Read(text, bits);

    PatternEntry entry{.complete = reading.complete};
    entry.valid = bits == 1 ? HasOnly(text.substr(0, 1), "01x") : SurvivesRoundTrip(reading, bits);
    if (reading.complete && reading.text != text)
        entry.withSuffix = reading.text;
    return entry;
}

bool TypesOverAddedSuffix(std::string_view shown, std::size_t caret, char typed)
{
    return caret + 1 == shown.size() && (shown.back() == 'b' || shown.back() == 'h') &&
           ToLowerAscii(typed) == shown.back();
}

} // namespace kiv
