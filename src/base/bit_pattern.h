// A value in which some bits do not matter, as the bus triggers compare it and as the user types it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv
{

enum class Radix
{
    Binary = 2,
    Decimal = 10,
    Hex = 16
};

/// A mask bit of 0 means that the value's bit does not matter.
struct ValueMask
{
    std::uint32_t value = 0;
    std::uint32_t mask = 0;

    friend constexpr bool operator==(ValueMask, ValueMask) = default;
};

/// A row of up to 64 positions, each '0', '1' or 'X' (don't care), the most significant first.
class BitPattern
{
public:
    static constexpr int kMaxLength = 64;

    /// All positions are 'X'.
    explicit BitPattern(int length = 0);

    int Length() const { return static_cast<int>(m_positions.size()); }
    std::string_view Positions() const { return m_positions; }

    /// Makes every position 'X'.
    void Clear();
    /// Adds 'X' positions or drops positions: on the left with `keepRight`, otherwise on the right.
    void Resize(int length, bool keepRight = false);

    /// For patterns of up to 32 positions.
    void SetValueMask(ValueMask bits);
    ValueMask GetValueMask() const;

    /// "1X01b", "3XFh" or "80". A pattern with a hex digit that is only partly 'X' always comes out in binary.
    std::string Format(Radix radix) const;

    /// Reads a decimal number, or binary ("10Xb") and hex ("A5h") tokens, the earlier ones the more significant.
    /// Positions that the text does not reach become '0'. An empty text changes nothing and a malformed token makes
    /// every position 'X'; the result is false when the text is empty or its first token is malformed.
    bool Parse(std::string_view text);

private:
    bool HasMixedNibble() const;
    std::string FormatHex() const;
    bool ShiftIn(std::string_view digits, int bitsPerDigit, int& filled);
    bool SetDecimal(std::string_view digits);

    std::string m_positions;
};

} // namespace kiv
