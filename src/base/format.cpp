#include "base/format.h"

#include "base/arithmetic.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <bit>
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

/// A number as the unevaluated sum of two doubles, the second far below the last bit of the first.
struct TwoDoubles
{
    double high;
    double low;
};

/// a * b exactly, without fused multiply-add instructions, which not every processor of ours has (Dekker's product).
TwoDoubles ExactProduct(double a, double b)
{
    constexpr double kSplitter = 134217729; // 2^27 + 1 parts a double into two halves of 26 bits
    const auto halves = [](double x) {
        const double scaled = kSplitter * x;
        const double high = scaled - (scaled - x);
        return TwoDoubles{high, x - high};
    };
    const double product = a * b;
    const auto [aHigh, aLow] = halves(a);
    const auto [bHigh, bLow] = halves(b);
    return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

constexpr int kMostExactPower = 22; ///< 10^22 is the largest power of ten that a double holds exactly.
constexpr std::array<double, kMostExactPower + 1> kPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// The whole number nearest to magnitude * 10^power, ties to even, as printf rounds; magnitude * 10^power must lie
/// below 10^15, and |power| up to kMostExactPower. Both the product and the quotient are taken apart exactly, so the
/// rounding sees the value's whole binary expansion.
std::uint64_t RoundScaled(double magnitude, int power)
{
    double whole = 0;
    double beyondHalf = 0; ///< Its sign is that of the exact value minus (whole + 0.5).
    if (power >= 0)
    {
        const auto [high, low] = ExactProduct(magnitude, kPowersOfTen[static_cast<std::size_t>(power)]);
        whole = std::floor(high);
        beyondHalf = ((high - whole) - 0.5) + low; // the first difference is exact, and the sum keeps its sign
    }
    else
    {
        const double divisor = kPowersOfTen[static_cast<std::size_t>(-power)];
        whole = std::floor(magnitude / divisor);
        const auto [high, low] = ExactProduct(whole + 0.5, divisor);
        beyondHalf = (magnitude - high) - low; // the first difference is exact: both lie within a factor of two
    }
    const auto rounded = static_cast<std::uint64_t>(whole);
    const bool up = beyondHalf > 0 || (beyondHalf == 0 && rounded % 2 == 1);
    return rounded + (up ? 1 : 0);
}

/// Writes `digits` with a point before its last `decimals` digits, padded with zeros to at least one before it.
char* WriteWithPoint(char* at, std::uint64_t digits, int decimals)
{
    std::array<char, std::numeric_limits<std::uint64_t>::digits10 + 2> text;
    char* end = std::to_chars(text.data(), text.data() + text.size(), digits).ptr;
    const auto length = static_cast<int>(end - text.data());
    const int zeros = std::max(decimals + 1 - length, 0);
    const int before = length + zeros - decimals; // digits before the point, zeros included
    at = std::fill_n(at, std::min(zeros, before), '0');
    at = std::copy(text.data(), text.data() + std::max(before - zeros, 0), at);
    if (decimals > 0)
        *at++ = '.';
    at = std::fill_n(at, zeros - std::min(zeros, before), '0');
    return std::copy(text.data() + std::max(before - zeros, 0), end, at);
}

/// The power of ten of a finite, normal, non-zero magnitude's first digit, or one less.
int DecimalExponentAtMost(double magnitude)
{
    constexpr int kMantissaBits = 52;
    constexpr int kExponentBias = 1023;
    constexpr int kExponentMask = 0x7FF;
    constexpr double kLog10Of2 = 0.30102999566398120;
    const int binary =
        static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> kMantissaBits & kExponentMask) - kExponentBias;
    return static_cast<int>(std::floor(binary * kLog10Of2));
}

/// printf's "%.*e" and "%.*f" of most values, a good deal faster than the general conversion. False for those that
/// it leaves to that: infinities and NaNs, subnormals, many decimals, and values whose digits would not fit.
bool AppendQuickly(std::string& out, double value, std::chars_format style, int precision)
{
    // The scaled value stays below 10^15, and so exact in a double, up to 13 digits before rounding, and up to 14
    // while the estimate of the exponent falls one short.
    constexpr int kMostDigits = 15;
    constexpr int kMostQuickDecimals = 12;
    const double magnitude = std::abs(value);
    if (precision > kMostQuickDecimals || !std::isfinite(value) ||
        (magnitude != 0 && magnitude < std::numeric_limits<double>::min()))
        return false;

    std::array<char, 2 * kMostDigits + 8> text;
    char* at = text.data();
    if (std::signbit(value))
        *at++ = '-';
    if (style == std::chars_format::fixed)
    {
        if (magnitude >= kPowersOfTen[static_cast<std::size_t>(kMostDigits - precision)])
            return false;
        at = WriteWithPoint(at, RoundScaled(magnitude, precision), precision);
        out.append(text.data(), at);
        return true;
    }

    // precision + 1 digits: the first digit's power of ten is `exponent` once the rounded digits fit.
    int exponent = magnitude == 0 ? 0 : DecimalExponentAtMost(magnitude);
    std::uint64_t digits = 0;
    const auto least = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(precision)]);
    for (;; ++exponent)
    {
        const int power = precision - exponent;
        if (power > kMostExactPower || power < -kMostExactPower)
            return false;
        digits = magnitude == 0 ? 0 : RoundScaled(magnitude, power);
        if (digits < 10 * least)
            break;
    }
    if (magnitude != 0 && digits < least) // rounded up to the next power of ten: one digit fewer
        return false;
    at = WriteWithPoint(at, digits, precision);
    out.append(text.data(), at);
    AppendExponent(out, exponent);
    return true;
}

void AppendReal(std::string& out, double value, std::chars_format style, int precision)
{
    precision = std::clamp(precision, 0, kMostDecimals);
    if (style != std::chars_format::general && AppendQuickly(out, value, style, precision))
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
