// The grammar of Format's patterns, shared by the compile-time check and the formatter. Include base/format.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace kiv::format_pattern
{

enum class ArgumentKind
{
    Integer,
    Real,
    Text,
    None
};

/// One "%...": flags, width, precision and the letter that ends it.
struct Conversion
{
    static constexpr int kAbsent = -1;
    static constexpr int kFromArgument = -2;
    static constexpr int kLargest = 4096; ///< Bounds the width and the precision.

    bool leftAligned = false;
    bool zeroPadded = false;
    char positiveSign = '\0';
    int width = kAbsent;
    int precision = kAbsent;
    char letter = '\0';

    constexpr ArgumentKind Takes() const
    {
        const auto isOneOf = [this](std::string_view letters) { return letters.find(letter) != letters.npos; };
        if (isOneOf("diuxXc"))
            return ArgumentKind::Integer;
        if (isOneOf("feEgG"))
            return ArgumentKind::Real;
        return letter == 's' ? ArgumentKind::Text : ArgumentKind::None;
    }
};

constexpr bool Skip(std::string_view& rest, std::string_view prefix)
{
    const bool found = rest.starts_with(prefix);
    if (found)
        rest.remove_prefix(prefix.size());
    return found;
}

constexpr void TakeFlags(std::string_view& rest, Conversion& conversion)
{
    for (;;)
    {
        if (Skip(rest, "-"))
            conversion.leftAligned = true;
        else if (Skip(rest, "0"))
            conversion.zeroPadded = true;
        else if (Skip(rest, "+"))
            conversion.positiveSign = '+';
        else if (Skip(rest, " "))
            conversion.positiveSign = conversion.positiveSign == '+' ? '+' : ' ';
        else
            return;
    }
}

constexpr int TakeCount(std::string_view& rest)
{
    if (Skip(rest, "*"))
        return Conversion::kFromArgument;
    int count = 0;
    for (; !rest.empty() && rest.front() >= '0' && rest.front() <= '9'; rest.remove_prefix(1))
        count = std::min(count * 10 + (rest.front() - '0'), Conversion::kLargest);
    return count;
}

/// Reads the conversion that `rest` starts with (after its "%") and moves `rest` past it.
constexpr Conversion TakeConversion(std::string_view& rest)
{
    Conversion conversion;
    TakeFlags(rest, conversion);
    conversion.width = TakeCount(rest);
    if (Skip(rest, "."))
        conversion.precision = TakeCount(rest);
    while (Skip(rest, "I64") || Skip(rest, "l") || Skip(rest, "h") || Skip(rest, "z"))
    {
        // The argument's own type tells its size.
    }
    if (!rest.empty())
    {
        conversion.letter = rest.front();
        rest.remove_prefix(1);
    }
    return conversion;
}

/// Whether the pattern is well formed and takes exactly these arguments.
constexpr bool Matches(std::string_view pattern, std::span<const ArgumentKind> arguments)
{
    std::size_t used = 0;
    const auto take = [&](ArgumentKind kind) { return used < arguments.size() && arguments[used++] == kind; };
    while (!pattern.empty())
    {
        const char character = pattern.front();
        pattern.remove_prefix(1);
        if (character != '%' || Skip(pattern, "%"))
            continue;
        const Conversion conversion = TakeConversion(pattern);
        if (conversion.width == Conversion::kFromArgument && !take(ArgumentKind::Integer))
            return false;
        if (conversion.precision == Conversion::kFromArgument && !take(ArgumentKind::Integer))
            return false;
        if (!take(conversion.Takes()))
            return false;
    }
    return used == arguments.size();
}

} // namespace kiv::format_pattern
