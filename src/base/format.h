// printf-style formatting that depends on neither the locale nor the C library, checked while compiling.
//
//   %d %i %u %x %X %c   any integer, bool or enum; size prefixes (l, ll, I64) are allowed and not needed
//   %f %e %E %g %G      float or double; an exponent has three digits ("1.500000e-003"), as our files and peers expect
//   %s                  std::string, std::string_view or const char*; width and precision count bytes
//
// The flags "-", "+", " " and "0", a width, a precision and "*" work as in C.
#pragma once

#include "base/format_pattern.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kiv
{

/// One argument of Format, with its type erased.
struct FormatArgument
{
    using Kind = format_pattern::ArgumentKind;

    template <class T>
    static constexpr Kind KindOf()
    {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return Kind::Integer;
        else if constexpr (std::is_floating_point_v<T>)
            return Kind::Real;
        else
        {
            static_assert(std::is_convertible_v<const T&, std::string_view>, "Format takes numbers and texts");
            return Kind::Text;
        }
    }

    template <class T>
    static FormatArgument Of(const T& value)
    {
        if constexpr (std::is_enum_v<T>)
            return Of(static_cast<std::underlying_type_t<T>>(value));
        else if constexpr (std::is_integral_v<T>)
            return {.kind = Kind::Integer,
                    .bits = static_cast<std::make_unsigned_t<decltype(+value)>>(value),
                    .negative = std::is_signed_v<T> ? std::min<std::int64_t>(static_cast<std::int64_t>(value), 0) : 0};
        else if constexpr (std::is_floating_point_v<T>)
            return {.kind = Kind::Real, .real = static_cast<double>(value)};
        else
            return {.kind = Kind::Text, .text = value};
    }

    Kind kind = Kind::None;
    std::uint64_t bits = 0;    ///< An integer as "%u" and "%X" show it.
    std::int64_t negative = 0; ///< The integer if it is below zero, else 0.
    double real = 0;
    std::string_view text{};
};

/// Not defined: a call to it is how a wrong pattern stops the compiler.
void FormatPatternDoesNotMatchItsArguments();

/// A constant pattern that is known to take `Args`.
template <class... Args>
struct CheckedPattern
{
    template <std::convertible_to<std::string_view> Text>
    consteval CheckedPattern(const Text& pattern) : text(pattern)
    {
        const std::array<FormatArgument::Kind, sizeof...(Args)> kinds{FormatArgument::KindOf<Args>()...};
        if (!format_pattern::Matches(text, kinds))
            FormatPatternDoesNotMatchItsArguments();
    }

    std::string_view text;
};

template <class... Args>
using FormatPattern = CheckedPattern<std::type_identity_t<Args>...>;

/// What the templates below come down to. A conversion without a fitting argument is copied as it stands.
void AppendFormatted(std::string& out, std::string_view pattern, std::span<const FormatArgument> arguments);

/// Like Format, for a pattern that is only known at run time, such as a translated text. Safe with any pattern.
template <class... Args>
[[nodiscard]] std::string FormatRuntime(std::string_view pattern, const Args&... args)
{
    std::string out;
    AppendFormatted(out, pattern, std::array<FormatArgument, sizeof...(Args)>{FormatArgument::Of(args)...});
    return out;
}

template <class... Args>
[[nodiscard]] std::string Format(FormatPattern<Args...> pattern, const Args&... args)
{
    return FormatRuntime(pattern.text, args...);
}

template <class... Args>
void AppendFormat(std::string& out, FormatPattern<Args...> pattern, const Args&... args)
{
    AppendFormatted(out, pattern.text, std::array<FormatArgument, sizeof...(Args)>{FormatArgument::Of(args)...});
}

// For exports of millions of values: no pattern to read, and no allocation beyond the growth of `out`.

/// "%d"
void AppendInt(std::string& out, std::int64_t value);
/// "%.*f"
void AppendFixed(std::string& out, double value, int decimals = 6);
/// "%.*e"
void AppendScientific(std::string& out, double value, int decimals = 6);

} // namespace kiv
