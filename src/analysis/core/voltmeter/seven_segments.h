// The shapes of the voltmeter's seven-segment characters, in pixels from a character's top left corner.
#pragma once

#include "base/geometry.h"

#include <array>
#include <bitset>

namespace kiv
{

enum class DigitSize
{
    Small,
    Big
};

struct SevenSegments
{
    static constexpr std::size_t kSegments = 7;
    static constexpr int kCharacterGap = 6;

    using Hexagon = std::array<Point, 6>;

    /// For a row of that height. Small characters are centred in the row.
    static SevenSegments ForRow(int rowHeight, DigitSize size);

    /// Bit n: segment n is lit in this digit or minus sign.
    static std::bitset<kSegments> Lit(char character);

    /// From one character to the next.
    [[nodiscard]] int Pitch() const { return length + kCharacterGap; }

    int length = 0;
    /// Top, middle, bottom, upper left, lower left, upper right, lower right.
    std::array<Hexagon, kSegments> segments{};
    Rect dot; ///< The bounds of the decimal point's ellipse.
};

} // namespace kiv
