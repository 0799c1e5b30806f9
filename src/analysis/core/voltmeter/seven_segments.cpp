#include "analysis/core/voltmeter/seven_segments.h"

namespace kiv
{
namespace
{

using Hexagon = SevenSegments::Hexagon;

Hexagon Horizontal(const Rect& box)
{
    const int thickness = box.Height();
    const int half = thickness / 2;
    return {{{box.left + 1 + half, box.top + half},
             {box.left + 1 + 2 * half, box.top},
             {box.right - 2 * half - 1, box.top},
             {box.right - half - 1, box.top + half},
             {box.right - thickness - 1, box.bottom},
             {box.left + thickness + 1, box.bottom}}};
}

Hexagon Vertical(const Rect& box)
{
    const int thickness = box.Width();
    const int half = thickness / 2;
    return {{{box.left + half, box.top + half + 1},
             {box.left, box.top + thickness + 1},
             {box.left, box.bottom - thickness - 1},
             {box.left + half, box.bottom - half - 1},
             {box.right, box.bottom - thickness - 1},
             {box.right, box.top + thickness + 1}}};
}

} // namespace

SevenSegments SevenSegments::ForRow(int rowHeight, DigitSize size)
{
    const bool big = size == DigitSize::Big;
    const int length = (big ? rowHeight / 2 : rowHeight / 4) - 1;
    const int thickness = big ? 3 : 1;
    const int top = big ? 0 : rowHeight / 4;
    const int lowerTop = top + length - thickness - thickness / 2;
    const int bottom = top + 2 * length - thickness * 3 / 2;

    const auto across = [&](int y) { return Horizontal(Rect::At({0, y}, {length, thickness})); };
    const auto down = [&](int x, int y) { return Vertical(Rect::At({x, y}, {thickness, length})); };
    return {.length = length,
            .segments = {across(top), across(top + length - thickness), across(bottom - thickness), down(0, top),
                         down(0, lowerTop), down(length - thickness, top), down(length - thickness, lowerTop)},
            .dot = {length / 2 - thickness, bottom - 2 * thickness, length / 2 + thickness, bottom}};
}

std::bitset<SevenSegments::kSegments> SevenSegments::Lit(char character)
{
    // Read from the right: top, middle, bottom, the two left segments, the two right ones.
    constexpr std::array<unsigned, 10> kDigits{0b11'11'101, 0b11'00'000, 0b01'10'111, 0b11'00'111, 0b11'01'010,
                                               0b10'01'111, 0b10'11'111, 0b11'00'001, 0b11'11'111, 0b11'01'111};
    constexpr unsigned kMinus = 0b00'00'010;
    if (character >= '0' && character <= '9')
    {
        return kDigits[static_cast<std::size_t>(character - '0')];
    }
    return character == '-' ? kMinus : 0;
}

} // namespace kiv
