#include "base/format.h"

#include "base/arithmetic.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kiv
{
namespace
{

using format_pattern::ArgumentKind;
using format_pattern::Conversion;

constexpr int kDefaultDecimals = 6;
constexpr int kMostDecimals = 100;
constexpr std::size_t kExponentDigits = 3;

void AppendUnsigned(std::string& out, std::uint64_t value, int base)
{
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value, base).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendReal(std::string& out, double value, std::chars_format style, int precision)
{
    char buffer[std::numeric_limits<double>::max_exponent10 + kMostDecimals + 8];
    precision = std::clamp(precision, 0, kMostDecimals);
    const char* end = std::to_chars(std::begin(buffer), std::end(buffer), value, style, precision).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));

    constexpr std::size_t kShortExponent = std::string_view("e+00").size();
    if (text.size() > kShortExponent && text[text.size() - kShortExponent] == 'e')
    {
        const std::size_t digitsAt = text.size() - (kExponentDigits - 1);
        out.append(text.substr(0, digitsAt)).append(1, '0').append(text.substr(digitsAt));
    }
    else
    {
        out.append(text);
    }
}

/// Appends one value and pads it to the conversion's width.
class Field
{
public:
    Field(std::string& out, const Conversion& conversion) : m_out(out), m_conversion(conversion), m_start(out.size()) {}

    void Write(const FormatArgument& argument)
    {
        if (argument.kind == ArgumentKind::Text)
            m_out.append(argument.text.substr(0, HasPrecision() ? Precision() : std::string_view::npos));
        else if (argument.kind == ArgumentKind::Real)
            WriteReal(argument.real);
        else if (m_conversion.letter == 'c')
            m_out += static_cast<char>(argument.bits);
        else
            WriteInteger(argument);

        if (m_conversion.letter == 'X' || m_conversion.letter == 'E' || m_conversion.letter == 'G')
            std::transform(m_out.begin() + static_cast<std::ptrdiff_t>(m_start), m_out.end(),
                           m_out.begin() + static_cast<std::ptrdiff_t>(m_start), ToUpperAscii);
        Pad();
    }

private:
    bool HasPrecision() const { return m_conversion.precision >= 0; }
    std::size_t Precision() const { return static_cast<std::size_t>(m_conversion.precision); }

    void WriteSign(bool negative)
    {
        if (negative)
            m_out += '-';
        else if (m_conversion.positiveSign != '\0')
            m_out += m_conversion.positiveSign;
    }

    void WriteInteger(const FormatArgument& argument)
    {
        const char letter = m_conversion.letter;
        std::uint64_t magnitude = argument.bits;
        if (letter == 'd' || letter == 'i')
        {
            WriteSign(argument.negative != 0);
            if (argument.negative != 0)
                magnitude = Magnitude(argument.negative);
        }
        const std::size_t digitsAt = m_out.size();
        AppendUnsigned(m_out, magnitude, letter == 'x' || letter == 'X' ? 16 : 10);

        if (!HasPrecision())
            m_zerosAt = digitsAt;
        else if (const std::size_t digits = m_out.size() - digitsAt; digits < Precision())
            m_out.insert(digitsAt, Precision() - digits, '0');
    }

    void WriteReal(double value)
    {
        WriteSign(std::signbit(value) && !std::isnan(value));
        if (std::isfinite(value))
            m_zerosAt = m_out.size();
        const char letter = ToLowerAscii(m_conversion.letter);
        const auto style = letter == 'f'   ? std::chars_format::fixed
                           : letter == 'e' ? std::chars_format::scientific
                                           : std::chars_format::general;
        AppendReal(m_out, std::abs(value), style, HasPrecision() ? m_conversion.precision : kDefaultDecimals);
    }

    void Pad()
    {
        const auto width = static_cast<std::size_t>(m_conversion.width);
        const std::size_t length = m_out.size() - m_start;
        if (length >= width)
            return;
        if (m_conversion.leftAligned)
            m_out.append(width - length, ' ');
        else if (m_conversion.zeroPadded && m_zerosAt != std::string::npos)
            m_out.insert(m_zerosAt, width - length, '0');
        else
            m_out.insert(m_start, width - length, ' ');
    }

    std::string& m_out;
    const Conversion& m_conversion;
    std::size_t m_start;
    std::size_t m_zerosAt = std::string::npos; ///< Where padding zeros go, if the value allows them.
};

/// Removes the first argument; null if there is none or it is of another kind.
const FormatArgument* TakeArgument(std::span<const FormatArgument>& arguments, ArgumentKind kind)
{
    if (arguments.empty() || kind == ArgumentKind::None)
        return nullptr;
    const FormatArgument& first = arguments.front();
    arguments = arguments.subspan(1);
    return first.kind == kind ? &first : nullptr;
}

int TakeCountArgument(std::span<const FormatArgument>& arguments)
{
    const FormatArgument* count = TakeArgument(arguments, ArgumentKind::Integer);
    if (count == nullptr)
        return 0;
    if (count->negative != 0)
        return static_cast<int>(std::max<std::int64_t>(count->negative, -Conversion::kLargest));
    return static_cast<int>(std::min<std::uint64_t>(count->bits, Conversion::kLargest));
}

void ResolveStars(Conversion& conversion, std::span<const FormatArgument>& arguments)
{
    if (conversion.width == Conversion::kFromArgument)
    {
        const int width = TakeCountArgument(arguments);
        conversion.leftAligned |= width < 0;
        conversion.width = std::abs(width);
    }
    if (conversion.precision == Conversion::kFromArgument)
        conversion.precision = TakeCountArgument(arguments);
}

} // namespace

void AppendFormatted(std::string& out, std::string_view pattern, std::span<const FormatArgument> arguments)
{
    for (std::size_t percent = pattern.find('%'); percent != pattern.npos; percent = pattern.find('%'))
    {
        out.append(pattern.substr(0, percent));
        const std::string_view fromPercent = pattern.substr(percent);
        pattern.remove_prefix(percent + 1);
        if (format_pattern::Skip(pattern, "%"))
        {
            out += '%';
            continue;
        }
        Conversion conversion = format_pattern::TakeConversion(pattern);
        ResolveStars(conversion, arguments);
        if (const FormatArgument* argument = TakeArgument(arguments, conversion.Takes()))
            Field(out, conversion).Write(*argument);
        else
            out.append(fromPercent.substr(0, fromPercent.size() - pattern.size()));
    }
    out.append(pattern);
}

void AppendInt(std::string& out, std::int64_t value)
{
    if (value < 0)
        out += '-';
    AppendUnsigned(out, Magnitude(value), 10);
}

void AppendFixed(std::string& out, double value, int decimals)
{
    AppendReal(out, value, std::chars_format::fixed, decimals);
}

void AppendScientific(std::string& out, double value, int decimals)
{
    AppendReal(out, value, std::chars_format::scientific, decimals);
}

} // namespace kiv
