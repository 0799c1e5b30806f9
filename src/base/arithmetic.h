// Integer arithmetic that cannot overflow or trap: picoseconds times sample rates exceed 64 bits on the way.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace kiv
{

enum class Rounding
{
    TowardZero, ///< As the / operator.
    Nearest,    ///< Halves go away from zero.
    Down,
    Up,
};

/// a × b / divisor with an exact 128-bit product. A result beyond 64 bits saturates; so does a division by zero
/// (0 / 0 is 0).
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t divisor, Rounding rounding = Rounding::TowardZero);

/// The value, or the nearest one that `To` can hold.
template <std::integral To, std::integral From>
constexpr To SaturateCast(From value)
{
    if (std::in_range<To>(value))
        return static_cast<To>(value);
    return value > 0 ? std::numeric_limits<To>::max() : std::numeric_limits<To>::min();
}

/// The value cut toward zero, or the nearest one that `To` can hold. NaN gives 0.
template <std::integral To, std::floating_point From>
constexpr To SaturateCast(From value)
{
    if (value >= static_cast<From>(std::numeric_limits<To>::max()))
        return std::numeric_limits<To>::max();
    if (value > static_cast<From>(std::numeric_limits<To>::min()))
        return static_cast<To>(value);
    return value < 0 ? std::numeric_limits<To>::min() : To{0};
}

constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    using Limits = std::numeric_limits<std::int64_t>;
    if (b > 0)
        return a > Limits::max() - b ? Limits::max() : a + b;
    return a < Limits::min() - b ? Limits::min() : a + b;
}

constexpr std::int64_t SaturatingSub(std::int64_t a, std::int64_t b)
{
    using Limits = std::numeric_limits<std::int64_t>;
    if (b < 0)
        return a > Limits::max() + b ? Limits::max() : a - b;
    return a < Limits::min() + b ? Limits::min() : a - b;
}

inline std::int64_t SaturatingMul(std::int64_t a, std::int64_t b)
{
    return MulDiv(a, b, 1);
}

/// The value without its sign; right for the most negative value too.
constexpr std::uint64_t Magnitude(std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? 0 - bits : bits;
}

/// 10 to the power of 0..18.
constexpr std::int64_t PowerOfTen(int exponent)
{
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

} // namespace kiv
