// Points, sizes and rectangles in pixels, and colours: the portable counterparts of the Windows types.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kiv
{

struct Point
{
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Size
{
    int cx = 0;
    int cy = 0;

    friend constexpr bool operator==(Size, Size) = default;
};

/// As in Windows, the right column and the bottom row lie outside the rectangle.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect At(Point topLeft, Size size)
    {
        return {topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
    }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr Size Extent() const { return {Width(), Height()}; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr Point BottomRight() const { return {right, bottom}; }
    constexpr Point Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }

    constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool Contains(const Rect& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    constexpr bool Intersects(const Rect& other) const { return !Intersection(other).IsEmpty(); }

    [[nodiscard]] constexpr Rect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }

    /// Grown by `dx` on the left and right and by `dy` above and below; negative amounts shrink it.
    [[nodiscard]] constexpr Rect Inflated(int dx, int dy) const
    {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }

    /// With the edges swapped where needed, so that width and height are not negative.
    [[nodiscard]] constexpr Rect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }

    /// The common area; all zeros if there is none.
    [[nodiscard]] constexpr Rect Intersection(const Rect& other) const
    {
        const Rect common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                          std::min(bottom, other.bottom)};
        return common.IsEmpty() ? Rect{} : common;
    }

    /// The smallest rectangle around both; an empty one adds nothing.
    [[nodiscard]] constexpr Rect Union(const Rect& other) const
    {
        if (IsEmpty() || other.IsEmpty())
            return IsEmpty() ? other : *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// 0x00BBGGRR, as GDI takes it and the settings files store it.
using Colour = std::uint32_t;

constexpr Colour Rgb(int red, int green, int blue)
{
    return static_cast<Colour>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

constexpr int RedOf(Colour colour)
{
    return static_cast<int>(colour & 0xFF);
}

constexpr int GreenOf(Colour colour)
{
    return static_cast<int>(colour >> 8 & 0xFF);
}

constexpr int BlueOf(Colour colour)
{
    return static_cast<int>(colour >> 16 & 0xFF);
}

inline constexpr Colour kBlack = Rgb(0, 0, 0);
inline constexpr Colour kWhite = Rgb(255, 255, 255);

} // namespace kiv
