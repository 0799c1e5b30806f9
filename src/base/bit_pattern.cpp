#include "base/bit_pattern.h"

#include "base/parse.h"
#include "base/text.h"

#include <algorithm>
#include <vector>

namespace kiv
{
namespace
{

constexpr char kAny = 'X';
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr int kNibble = 4;

std::size_t Clamped(int length)
{
    return static_cast<std::size_t>(std::clamp(length, 0, BitPattern::kMaxLength));
}

// Counted from the right, so the first one may be short.
std::vector<std::string_view> Nibbles(std::string_view positions)
{
    std::vector<std::string_view> nibbles;
    while (!positions.empty())
    {
        const std::size_t size = (positions.size() - 1) % kNibble + 1;
        nibbles.push_back(positions.substr(0, size));
        positions.remove_prefix(size);
    }
    return nibbles;
}

// The low 32 bits, with a 1 wherever `counts` holds for the position.
template <class Predicate>
std::uint32_t BitsWhere(std::string_view positions, Predicate counts)
{
    std::uint32_t bits = 0;
    for (const char position : positions)
        bits = bits << 1 | (counts(position) ? 1 : 0);
    return bits;
}

std::uint32_t ValueOf(std::string_view positions)
{
    return BitsWhere(positions, [](char position) { return position == '1'; });
}

std::string Binary(std::uint64_t value, int bits)
{
    std::string positions;
    for (int bit = bits - 1; bit >= 0; --bit)
        positions += (value >> bit & 1) != 0 ? '1' : '0';
    return positions;
}

// Takes the token and the one character after it.
std::string_view TakeToken(std::string_view& text)
{
    text = TrimLeft(text, " ,");
    const std::string_view token = text.substr(0, text.find_first_not_of("0123456789ABCDEFXH"));
    text.remove_prefix(std::min(token.size() + 1, text.size()));
    return token;
}

} // namespace

BitPattern::BitPattern(int length) : m_positions(Clamped(length), kAny) {}

void BitPattern::Clear()
{
    std::ranges::fill(m_positions, kAny);
}

void BitPattern::Resize(int length, bool keepRight)
{
    if (keepRight)
        std::ranges::reverse(m_positions);
    m_positions.resize(Clamped(length), kAny);
    if (keepRight)
        std::ranges::reverse(m_positions);
}

void BitPattern::SetValueMask(ValueMask bits)
{
    const std::string mask = Binary(bits.mask, Length());
    m_positions = Binary(bits.value, Length());
    for (std::size_t i = 0; i < mask.size(); ++i)
    {
        if (mask[i] == '0')
            m_positions[i] = kAny;
    }
}

ValueMask BitPattern::GetValueMask() const
{
    return {ValueOf(m_positions), BitsWhere(m_positions, [](char position) { return position != kAny; })};
}

std::string BitPattern::Format(Radix radix) const
{
    if (radix == Radix::Binary || HasMixedNibble())
        return m_positions + 'b';
    if (radix == Radix::Hex)
        return FormatHex();
    return std::to_string(static_cast<std::int32_t>(ValueOf(m_positions)));
}

bool BitPattern::HasMixedNibble() const
{
    return std::ranges::any_of(Nibbles(m_positions), [](std::string_view nibble) {
        return nibble.find(kAny) != nibble.npos && nibble.find_first_not_of(kAny) != nibble.npos;
    });
}

std::string BitPattern::FormatHex() const
{
    std::string text;
    for (const std::string_view nibble : Nibbles(m_positions))
        text += nibble.front() == kAny ? kAny : kHexDigits[ValueOf(nibble)];
    return text + 'h';
}

bool BitPattern::Parse(std::string_view text)
{
    if (text.empty())
        return false;
    std::ranges::fill(m_positions, '0');

    const std::string upper = ToUpper(text);
    std::string_view rest = upper;
    int filled = 0;
    bool accepted = false;
    do
    {
        const std::string_view token = TakeToken(rest);
        const bool hasSuffix = token.ends_with('B') || token.ends_with('H');
        const bool valid = hasSuffix
                               ? ShiftIn(token.substr(0, token.size() - 1), token.back() == 'B' ? 1 : kNibble, filled)
                               : SetDecimal(token);
        if (!valid)
            Clear();
        if (!valid || !hasSuffix)
            return accepted || valid;
        accepted = true;
    } while (!TrimLeft(rest, " ,").empty());
    return true;
}

// A token too long for the room that is left keeps its first digits, and the very first of them only its low bits.
bool BitPattern::ShiftIn(std::string_view digits, int bitsPerDigit, int& filled)
{
    std::string bits;
    for (const char digit : digits)
    {
        const std::size_t value = kHexDigits.find(digit);
        if (digit == kAny)
            bits.append(static_cast<std::size_t>(bitsPerDigit), kAny);
        else if (value < std::size_t{1} << bitsPerDigit)
            bits += Binary(value, bitsPerDigit);
        else
            return false;
    }
    const int covered = std::min(static_cast<int>(bits.size()), Length() - filled);
    const int dropped = (bitsPerDigit - covered % bitsPerDigit) % bitsPerDigit;
    m_positions = m_positions.substr(covered) + bits.substr(dropped, covered);
    filled += covered;
    return true;
}

bool BitPattern::SetDecimal(std::string_view digits)
{
    if (!std::ranges::all_of(digits, IsAsciiDigit))
        return false;
    m_positions = Binary(static_cast<std::uint64_t>(LeadingInt64(digits)), Length());
    return true;
}

} // namespace kiv
