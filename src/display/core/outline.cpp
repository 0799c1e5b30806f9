#include "display/core/outline.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

/// Walking along an edge between pixels, with the black area on the right hand.
struct Heading
{
    Point step;
    Point aheadLeft; ///< The two pixels in front of a corner, as offsets from the pixel below and right of it.
    Point aheadRight;
};

/// Clockwise: right, down, left, up.
constexpr std::array<Heading, 4> kHeadings{{
    {{1, 0}, {0, -1}, {0, 0}},
    {{0, 1}, {0, 0}, {-1, 0}},
    {{-1, 0}, {-1, 0}, {-1, -1}},
    {{0, -1}, {-1, -1}, {0, -1}},
}};

constexpr bool IsBlack(std::uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0;
}

} // namespace

std::vector<Point> TraceBitmapOutline(std::span<const std::uint32_t> pixels, Size size)
{
    const auto first = std::ranges::find_if(pixels, IsBlack);
    if (first == pixels.end())
        return {};
    const auto isInside = [&](Point pixel) {
        return Rect::At({}, size).Contains(pixel) &&
               IsBlack(pixels[static_cast<std::size_t>(pixel.y) * static_cast<std::size_t>(size.cx) +
                              static_cast<std::size_t>(pixel.x)]);
    };

    const auto index = static_cast<int>(first - pixels.begin());
    const Point start{index % size.cx, index / size.cx};
    std::vector<Point> corners{start};
    std::size_t heading = 0;
    for (Point at = start + kHeadings[heading].step; at != start; at = at + kHeadings[heading].step)
    {
        const bool turnsRight = !isInside(at + kHeadings[heading].aheadRight);
        const bool turnsLeft = !turnsRight && isInside(at + kHeadings[heading].aheadLeft);
        if (turnsRight || turnsLeft)
        {
            heading = (heading + (turnsRight ? 1 : 3)) % kHeadings.size();
            corners.push_back(at);
        }
    }
    return corners;
}

} // namespace kiv
