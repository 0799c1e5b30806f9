#include "base/arithmetic.h"

namespace kiv
{
namespace
{

struct Wide
{
    std::uint64_t high;
    std::uint64_t low;
};

struct Division
{
    std::uint64_t quotient;
    std::uint64_t remainder;
};

Wide Multiply(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t kLowHalf = 0xFFFF'FFFF;
    const std::uint64_t lows = (a & kLowHalf) * (b & kLowHalf);
    const std::uint64_t firstCross = (a >> 32) * (b & kLowHalf) + (lows >> 32);
    const std::uint64_t secondCross = (a & kLowHalf) * (b >> 32) + (firstCross & kLowHalf);
    return {(a >> 32) * (b >> 32) + (firstCross >> 32) + (secondCross >> 32), a * b};
}

/// Needs dividend.high < divisor <= 2^63, so that neither the quotient nor the doubled remainder overflows.
Division Divide(Wide dividend, std::uint64_t divisor)
{
    if (dividend.high == 0)
        return {dividend.low / divisor, dividend.low % divisor};

    Division result{0, dividend.high};
    for (int bit = 63; bit >= 0; --bit)
    {
        result.remainder = result.remainder << 1 | (dividend.low >> bit & 1);
        if (result.remainder >= divisor)
        {
            result.remainder -= divisor;
            result.quotient |= std::uint64_t{1} << bit;
        }
    }
    return result;
}

bool RoundsAwayFromZero(Rounding rounding, bool negative, std::uint64_t remainder, std::uint64_t divisor)
{
    if (remainder == 0)
        return false;
    if (rounding == Rounding::Nearest)
        return remainder >= divisor - remainder;
    return rounding == (negative ? Rounding::Down : Rounding::Up);
}

} // namespace

std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t divisor, Rounding rounding)
{
    if (a == 0 || b == 0)
        return 0;
    const bool negative = ((a < 0) != (b < 0)) != (divisor < 0);
    const std::int64_t limit =
        negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();

    const Wide product = Multiply(Magnitude(a), Magnitude(b));
    if (product.high >= Magnitude(divisor))
        return limit;
    auto [quotient, remainder] = Divide(product, Magnitude(divisor));
    if (quotient >= Magnitude(limit))
        return limit;
    if (RoundsAwayFromZero(rounding, negative, remainder, Magnitude(divisor)))
        ++quotient;
    return static_cast<std::int64_t>(negative ? 0 - quotient : quotient);
}

} // namespace kiv
