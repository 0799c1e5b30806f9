#include "base/parse.h"

#include "base/arithmetic.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kiv
{
namespace
{

/// A decimal number as it was written.
struct Decimal
{
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    std::int64_t exponent = 0;
    std::string_view unsignedText;
};

/// Removes a sign; true if it was a minus.
bool TakeSign(std::string_view& text)
{
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return negative;
}

std::string_view TakeDigits(std::string_view& text)
{
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    return digits;
}

/// An "e" that no digits follow is left alone: it may begin a unit.
std::int64_t TakeExponent(std::string_view& text)
{
    if (!text.starts_with('e') && !text.starts_with('E'))
        return 0;
    std::string_view rest = text.substr(1);
    const bool negative = TakeSign(rest);
    const std::string_view digits = TakeDigits(rest);
    if (digits.empty())
        return 0;
    text = rest;
    const int exponent = LeadingInt(digits);
    return negative ? -exponent : exponent;
}

std::optional<Decimal> TakeDecimal(std::string_view& text)
{
    std::string_view rest = TrimLeft(text);
    Decimal number;
    number.negative = TakeSign(rest);
    const std::string_view start = rest;
    number.whole = TakeDigits(rest);
    if (rest.starts_with('.'))
    {
        rest.remove_prefix(1);
        number.fraction = TakeDigits(rest);
    }
    if (number.whole.empty() && number.fraction.empty())
        return std::nullopt;
    number.exponent = TakeExponent(rest);
    number.unsignedText = start.substr(0, start.size() - rest.size());
    text = rest;
    return number;
}

std::int64_t Scale(const Decimal& number, int powerOfTen)
{
    std::int64_t placesLeft = std::ssize(number.whole) + number.exponent + powerOfTen;
    std::int64_t value = 0;
    for (const std::string_view digits : {number.whole, number.fraction})
    {
        for (const char digit : digits)
        {
            if (placesLeft-- > 0)
                value = SaturatingAdd(SaturatingMul(value, 10), number.negative ? '0' - digit : digit - '0');
        }
    }
    constexpr std::int64_t kPlacesThatSaturate = std::numeric_limits<std::int64_t>::digits10 + 1;
    for (std::int64_t place = 0; place < std::min(placesLeft, kPlacesThatSaturate); ++place)
        value = SaturatingMul(value, 10);
    return value;
}

template <class Number>
std::optional<Number> IfNothingFollows(std::optional<Number> number, std::string_view rest)
{
    return TrimLeft(rest).empty() ? number : std::nullopt;
}

} // namespace

std::optional<std::int64_t> TakeInt(std::string_view& text, int base)
{
    std::string_view rest = TrimLeft(text);
    const bool negative = TakeSign(rest);
    std::uint64_t magnitude = std::numeric_limits<std::uint64_t>::max(); // Stays if the digits overflow.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    if (error == std::errc::invalid_argument)
        return std::nullopt;
    text = rest.substr(static_cast<std::size_t>(end - rest.data()));
    if (!std::in_range<std::int64_t>(magnitude))
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

std::optional<double> TakeDouble(std::string_view& text)
{
    const std::optional<Decimal> number = TakeDecimal(text);
    if (!number)
        return std::nullopt;
    const std::string_view digits = number->unsignedText;
    double value = 0;
    const auto error = std::from_chars(digits.data(), digits.data() + digits.size(), value).ec;
    if (error == std::errc::result_out_of_range && Scale(*number, 0) != 0)
        value = std::numeric_limits<double>::max();
    return number->negative ? -value : value;
}

std::optional<std::int64_t> TakeScaled(std::string_view& text, int powerOfTen)
{
    const std::optional<Decimal> number = TakeDecimal(text);
    if (!number)
        return std::nullopt;
    return Scale(*number, powerOfTen);
}

int LeadingInt(std::string_view text)
{
    return SaturateCast<int>(LeadingInt64(text));
}

std::int64_t LeadingInt64(std::string_view text, int base)
{
    return TakeInt(text, base).value_or(0);
}

double LeadingDouble(std::string_view text)
{
    return TakeDouble(text).value_or(0);
}

std::int64_t LeadingScaled(std::string_view text, int powerOfTen)
{
    return TakeScaled(text, powerOfTen).value_or(0);
}

std::optional<std::int64_t> ParseInt(std::string_view text, int base)
{
    const auto number = TakeInt(text, base);
    return IfNothingFollows(number, text);
}

std::optional<double> ParseDouble(std::string_view text)
{
    const auto number = TakeDouble(text);
    return IfNothingFollows(number, text);
}

std::optional<std::int64_t> ParseScaled(std::string_view text, int powerOfTen)
{
    const auto number = TakeScaled(text, powerOfTen);
    return IfNothingFollows(number, text);
}

} // namespace kiv
