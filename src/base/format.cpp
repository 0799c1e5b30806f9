#include "base/format.h"

#include "base/arithmetic.h"
#include "base/text.h"

#include <algorithm>
#include <array>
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

/// Appends the exponent as "e+005": a sign and three digits, which are enough for a double.
void AppendExponent(std::string& out, int exponent)
{
    constexpr int kHundred = 100;
    constexpr int kTen = 10;
    const int magnitude = std::abs(exponent);
    const std::array<char, 5> text{'e', exponent < 0 ? '-' : '+', static_cast<char>('0' + magnitude / kHundred),
                                   static_cast<char>('0' + magnitude / kTen % kTen),
                                   static_cast<char>('0' + magnitude % kTen)};
    out.append(text.data(), text.size());
}

/// The decimal digits of a finite, non-negative double: d0.d1d2... times 10 to the exponent, without trailing zeros.
struct Decimal
{
    static constexpr std::size_t kMostDigits = std::numeric_limits<double>::max_digits10;

    std::array<char, kMostDigits + 1> digits{};
    int count = 0;
    int exponent = 0;

    /// The shortest digits that read back as the value: far quicker to find than the exact ones.
    static Decimal Shortest(double magnitude)
    {
        std::array<char, kMostDigits + 8> text;
        const char* end =
            std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific).ptr;
        // "d", or "d.ddd", then the exponent.
        const char* exponent = std::find(static_cast<const char*>(text.data()), end, 'e');
        Decimal decimal;
        decimal.digits[0] = text[0];
        const char* rest = exponent - text.data() > 1 ? text.data() + 2 : exponent;
        std::copy(rest, exponent, decimal.digits.begin() + 1);
        decimal.count = static_cast<int>(exponent - rest) + 1;
        const bool negative = exponent[1] == '-';
        std::from_chars(exponent + 2, end, decimal.exponent);
        decimal.exponent = negative ? -decimal.exponent : decimal.exponent;
        return decimal;
    }

    /// The digit of the place 10^place, 0 where there is none.
    [[nodiscard]] char DigitAt(int place) const
    {
        const int index = exponent - place;
        return index >= 0 && index < count ? digits[static_cast<std::size_t>(index)] : '0';
    }

    /// Rounds to the nearest number of `keep` digits. False for a tie, which the shortest digits cannot settle: their
    /// last 5 may stand for a little more or a little less than the value's exact expansion.
    bool RoundTo(int keep)
    {
        if (keep >= count)
            return true;
        if (keep < 0)
        {
            count = 0; // below half the last place kept
            return true;
        }
        const char first = digits[static_cast<std::size_t>(keep)];
        if (first == '5' && keep + 1 == count)
            return false;
        count = keep;
        if (first < '5')
            return true;
        for (int index = keep - 1; index >= 0; --index)
        {
            char& digit = digits[static_cast<std::size_t>(index)];
            if (digit != '9')
            {
                ++digit;
                return true;
            }
            --count; // a trailing 9 that carries becomes a trailing zero, which is not kept
        }
        digits[0] = '1';
        count = 1;
        ++exponent;
        return true;
    }
};

constexpr std::array<double, 16> kPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

/// printf's "%.*e" and "%.*f" of a finite value from its shortest digits, when they decide the rounding. Those lie
/// within half a unit in the last place of the value's exact expansion. While that unit is finer than the last decimal
/// written, the two round alike, except where the shortest digits end in a tie. Returns false where they may not.
bool AppendFromShortest(std::string& out, double value, std::chars_format style, int precision)
{
    constexpr int kMostExactDecimals = 14;
    const double magnitude = std::abs(value);
    const bool fixed = style == std::chars_format::fixed;
    // A subnormal value has fewer bits, and so a coarser last place.
    if (precision > kMostExactDecimals || !std::isfinite(value) ||
        (magnitude != 0 && magnitude < std::numeric_limits<double>::min()) ||
        (fixed && magnitude >= kPowersOfTen[static_cast<std::size_t>(kMostExactDecimals + 1 - precision)]))
        return false;

    Decimal decimal = Decimal::Shortest(magnitude);
    if (!decimal.RoundTo(fixed ? decimal.exponent + precision + 1 : precision + 1))
        return false;
    if (decimal.count == 0) // rounded to zero
        decimal = {.digits = {'0'}, .count = 1, .exponent = fixed ? 0 : decimal.exponent};

    // At most a sign, 15 digits before the point and 14 after it, or a sign, 15 digits and a point.
    std::array<char, 32> text{};
    char* at = text.data();
    if (std::signbit(value))
        *at++ = '-';
    const int pointAfter = fixed ? 0 : decimal.exponent;
    const int firstPlace = fixed ? std::max(decimal.exponent, 0) : decimal.exponent;
    for (int place = firstPlace; place >= pointAfter - precision; --place)
    {
        *at++ = decimal.DigitAt(place);
        if (place == pointAfter && precision > 0)
            *at++ = '.';
    }
    out.append(text.data(), at);
    if (!fixed)
        AppendExponent(out, decimal.exponent);
    return true;
}

void AppendReal(std::string& out, double value, std::chars_format style, int precision)
{
    precision = std::clamp(precision, 0, kMostDecimals);
    if (style != std::chars_format::general && AppendFromShortest(out, value, style, precision))
        return;

    char buffer[std::numeric_limits<double>::max_exponent10 + kMostDecimals + 8];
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
