#include "widgets/core/quarter_turn.h"

#include <cassert>

namespace kiv
{

void TurnUpright(std::span<const std::uint32_t> lying, Size lyingSize, std::span<std::uint32_t> standing)
{
    const auto width = static_cast<std::size_t>(lyingSize.cx);
    const auto height = static_cast<std::size_t>(lyingSize.cy);
    assert(lying.size() >= width * height && standing.size() >= width * height);
    for (std::size_t row = 0; row < height; ++row)
        for (std::size_t column = 0; column < width; ++column)
            standing[(width - 1 - column) * height + row] = lying[row * width + column];
}

} // namespace kiv
