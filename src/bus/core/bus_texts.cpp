#include "bus/core/bus_texts.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"

#include <algorithm>
#include <limits>

namespace kiv
{
namespace
{

constexpr std::int32_t kKilo = 1000;
constexpr std::int32_t kMega = 1'000'000;

std::string ScaledRate(std::int32_t bitsPerSecond, std::int32_t unit, std::string_view suffix, int decimals)
{
    if (bitsPerSecond % unit == 0)
        return std::to_string(bitsPerSecond / unit) + std::string(suffix);
    return Format("%.*f", decimals, static_cast<double>(bitsPerSecond) / unit) + std::string(suffix);
}

/// All ones in the low `bits` bits; 32 and more give all 32.
std::int32_t FullMask(int bits)
{
    if (bits >= 32)
        return -1;
    return static_cast<std::int32_t>((1U << std::max(bits, 0)) - 1);
}

std::int32_t CutTo(std::int32_t field, int bits)
{
    return field & FullMask(bits);
}

int HexDigitValue(char c)
{
    const char upper = ToUpperAscii(c);
    if (IsAsciiDigit(upper))
        return upper - '0';
    if (upper >= 'A' && upper <= 'F')
        return upper - 'A' + 10;
    return -1;
}

/// Digits that are not hex digits, such as X, leave their nibble free.
void ShiftInHex(std::string_view digits, std::int32_t& value, std::int32_t& mask)
{
    for (const char c : digits)
    {
        const auto v = static_cast<std::uint32_t>(value) << 4;
        const auto m = static_cast<std::uint32_t>(mask) << 4;
        const int digit = HexDigitValue(c);
        value = static_cast<std::int32_t>(digit < 0 ? v : v | static_cast<std::uint32_t>(digit));
        mask = static_cast<std::int32_t>(digit < 0 ? m : m | 0xFU);
    }
}

/// Characters other than 0 and 1, such as X, leave their bit free.
void ShiftInBinary(std::string_view digits, std::int32_t& value, std::int32_t& mask)
{
    for (const char c : digits)
    {
        const auto v = static_cast<std::uint32_t>(value) << 1;
        const auto m = static_cast<std::uint32_t>(mask) << 1;
        value = static_cast<std::int32_t>(c == '1' ? v | 1U : v);
        mask = static_cast<std::int32_t>(c == '0' || c == '1' ? m | 1U : m);
    }
}

std::int32_t LeadingInt32(std::string_view text)
{
    const std::int64_t number = LeadingInt64(text);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(number, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string HexDigits(std::int32_t value, std::int32_t mask, int bits)
{
    std::string text;
    for (int nibble = (bits + 3) / 4 - 1; nibble >= 0; --nibble)
    {
        const int shift = 4 * nibble;
        const auto digit = (static_cast<std::uint32_t>(value) >> shift) & 0xFU;
        const bool compared = ((static_cast<std::uint32_t>(mask) >> shift) & 0xFU) != 0;
        text += compared ? "0123456789ABCDEF"[digit] : 'X';
    }
    return text + 'h';
}

std::string BinaryDigits(std::int32_t value, std::int32_t mask, int bits)
{
    std::string text;
    for (int bit = bits - 1; bit >= 0; --bit)
    {
        const auto one = 1U << bit;
        if ((static_cast<std::uint32_t>(mask) & one) == 0)
            text += 'X';
        else
            text += (static_cast<std::uint32_t>(value) & one) != 0 ? '1' : '0';
    }
    return text + 'b';
}

std::string Quoted(char quote, std::string_view characters)
{
    return std::string(1, quote) + std::string(characters) + quote;
}

/// Commas between double quotes belong to the string; blanks around each piece go.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view line)
{
    std::vector<std::string_view> pieces;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i)
    {
        if (i < line.size() && line[i] == '"')
            quoted = !quoted;
        if (i == line.size() || (line[i] == ',' && !quoted))
        {
            pieces.push_back(Trim(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    return pieces;
}

void AddItemsOf(std::string_view piece, int dataBits, std::vector<UartItem>& items)
{
    const std::int32_t full = FullMask(dataBits);
    const auto character = [](char c) { return static_cast<std::int32_t>(static_cast<signed char>(c)); };
    if (piece.starts_with('"'))
    {
        std::string_view characters = piece.substr(1);
        if (characters.ends_with('"'))
            characters.remove_suffix(1);
        for (const char c : characters)
            items.push_back({character(c), full, UartItemKind::StringCharacter});
        return;
    }
    UartItem item{.mask = full, .kind = UartItemKind::Decimal};
    if (piece.starts_with('\''))
    {
        item.kind = UartItemKind::Character;
        if (piece.size() > 1)
            item.value = character(piece[1]);
        else
            item.mask = 0;
    }
    else if (piece.size() > 1 && (piece.ends_with('h') || piece.ends_with('H')))
    {
        item = {.kind = UartItemKind::Hex};
        ShiftInHex(piece.substr(0, piece.size() - 1), item.value, item.mask);
    }
    else if (piece.size() > 1 && (piece.ends_with('b') || piece.ends_with('B')))
    {
        item = {.kind = UartItemKind::Binary};
        ShiftInBinary(piece.substr(0, piece.size() - 1), item.value, item.mask);
    }
    else if (StartsWithNoCase(piece, "0x") && piece.size() > 2)
    {
        item = {.kind = UartItemKind::Hex};
        ShiftInHex(piece.substr(2), item.value, item.mask);
    }
    else
        item.value = LeadingInt32(piece);
    items.push_back(item);
}

} // namespace

std::string RateText(std::int32_t bitsPerSecond, int megaDecimals)
{
    if (bitsPerSecond < kKilo)
        return std::to_string(bitsPerSecond);
    if (bitsPerSecond < kMega)
        return ScaledRate(bitsPerSecond, kKilo, "K", 1);
    return ScaledRate(bitsPerSecond, kMega, "M", megaDecimals);
}

std::int32_t ReadRateText(std::string_view text)
{
    text = Trim(text);
    int powerOfTen = 0;
    if (!text.empty() && ToUpperAscii(text.back()) == 'K')
        powerOfTen = 3;
    else if (!text.empty() && ToUpperAscii(text.back()) == 'M')
        powerOfTen = 6;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(LeadingScaled(text, powerOfTen), 0, std::numeric_limits<std::int32_t>::max()));
}

TypedValue ParseValueMask(std::string_view text, int bits)
{
    text = Trim(text);
    if (text.empty())
        return {};
    const std::string_view digits = text.substr(0, text.size() - 1);
    switch (text.back())
    {
    case '\'':
        if (text.size() == 1)
            return {.form = TextForm::Character};
        return {static_cast<signed char>(text[1]), FullMask(bits), TextForm::Character};
    case 'B':
    case 'b': {
        TypedValue typed{.form = TextForm::Binary};
        ShiftInBinary(digits, typed.value, typed.mask);
        return {CutTo(typed.value, bits), CutTo(typed.mask, bits), TextForm::Binary};
    }
    case 'H':
    case 'h': {
        TypedValue typed{.form = TextForm::Hex};
        ShiftInHex(digits, typed.value, typed.mask);
        return {CutTo(typed.value, bits), CutTo(typed.mask, bits), TextForm::Hex};
    }
    default:
        return {LeadingInt32(text), FullMask(bits), TextForm::Decimal};
    }
}

std::string FormatValueMask(const TypedValue& typed, int bits)
{
    switch (typed.form)
    {
    case TextForm::Decimal:
        return std::to_string(typed.value);
    case TextForm::Binary:
        return BinaryDigits(typed.value, typed.mask, bits);
    case TextForm::Character:
        return typed.mask == 0 ? "'" : Quoted('\'', std::string(1, static_cast<char>(typed.value)));
    case TextForm::Hex:
    default:
        return HexDigits(typed.value, typed.mask, bits);
    }
}

ValueMask ReadPatternText(std::string_view text, int bits)
{
    BitPattern pattern(bits);
    return pattern.Parse(text) ? pattern.GetValueMask() : ValueMask{};
}

std::string PatternText(ValueMask field, int bits)
{
    BitPattern pattern(bits);
    pattern.SetValueMask(field);
    return pattern.Format(Radix::Hex);
}

std::string HexByteText(std::uint32_t value)
{
    return Format("%02Xh", static_cast<int>(value));
}

ComparedFieldTexts TextsOfComparedField(ValueMask field, bool range, int bits)
{
    if (range)
        return {HexByteText(field.value), HexByteText(field.mask)};
    return {PatternText(field, bits), HexByteText(0xFF)};
}

ValueMask ReadComparedField(const ComparedFieldTexts& texts, bool range, int bits)
{
    if (range)
        return {ReadPatternText(texts.first, bits).value, ReadPatternText(texts.upper, bits).value};
    return ReadPatternText(texts.first, bits);
}

std::vector<UartItem> ParseDataString(std::string_view line, int dataBits)
{
    std::vector<UartItem> items;
    if (Trim(line).empty())
        return items;
    for (const std::string_view piece : SplitOutsideQuotes(line))
        AddItemsOf(piece, dataBits, items);
    if (items.size() > static_cast<std::size_t>(UartTrigger::kMaxItems))
        items.resize(UartTrigger::kMaxItems);
    return items;
}

std::string FormatDataString(const std::vector<UartItem>& items, int dataBits)
{
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const UartItem& item = items[i];
        switch (item.kind)
        {
        case UartItemKind::Decimal:
            pieces.push_back(std::to_string(item.value));
            break;
        case UartItemKind::Binary:
            pieces.push_back(BinaryDigits(item.value, item.mask, dataBits));
            break;
        case UartItemKind::StringCharacter: {
            std::string characters;
            for (; i < items.size() && items[i].kind == UartItemKind::StringCharacter; ++i)
                characters += static_cast<char>(items[i].value);
            --i;
            pieces.push_back(Quoted('"', characters));
            break;
        }
        case UartItemKind::Character:
            pieces.push_back(item.mask == 0 ? "'" : Quoted('\'', std::string(1, static_cast<char>(item.value))));
            break;
        case UartItemKind::Hex:
        default:
            pieces.push_back(HexDigits(item.value, item.mask, dataBits));
            break;
        }
    }
    return Join(pieces, ", ");
}

} // namespace kiv
