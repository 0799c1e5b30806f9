// Reading numbers from text, whatever the locale. Integers that are too large saturate.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kiv
{

// The Take functions read a number from the front of `text`, after optional white space and a sign, and move `text`
// past it. Without a number they give nothing and leave `text` as it was.

/// Digits in `base` (2..36), without a prefix such as "0x".
std::optional<std::int64_t> TakeInt(std::string_view& text, int base = 10);

/// Digits with an optional point and exponent. Always finite: "inf" and "nan" are not numbers here.
std::optional<double> TakeDouble(std::string_view& text);

/// The same syntax, times 10^`powerOfTen`, cut toward zero. Worked out in integers: "9.6" with 3 is exactly 9600.
std::optional<std::int64_t> TakeScaled(std::string_view& text, int powerOfTen);

// Like atoi and atof: the number that the text starts with, or 0.

int LeadingInt(std::string_view text);
std::int64_t LeadingInt64(std::string_view text, int base = 10);
double LeadingDouble(std::string_view text);
std::int64_t LeadingScaled(std::string_view text, int powerOfTen);

// Strict: nothing but white space may surround the number.

std::optional<std::int64_t> ParseInt(std::string_view text, int base = 10);
std::optional<double> ParseDouble(std::string_view text);
std::optional<std::int64_t> ParseScaled(std::string_view text, int powerOfTen);

} // namespace kiv
