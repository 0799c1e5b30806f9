#include "base/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace kiv
{
namespace
{

template <class T>
void ExpectSameAsPrintf(std::initializer_list<const char*> patterns, std::initializer_list<T> values)
{
    for (const char* pattern : patterns)
    {
        for (const T value : values)
        {
            char expected[512];
            std::snprintf(expected, sizeof expected, pattern, value);
            EXPECT_EQ(FormatRuntime(pattern, value), expected) << pattern;
        }
    }
}

TEST(Format, AgreesWithPrintf)
{
    ExpectSameAsPrintf({"%d", "%3d", "%03d", "%-7d|", "%+d", "% d", "%6.3d", "%u", "%02X", "%08x", "100%% %i"},
                       {0, 7, -7, 123456, std::numeric_limits<int>::min()});
    ExpectSameAsPrintf({"%lld", "%llX", "%llu"}, {-1LL, std::numeric_limits<long long>::min(), 1LL << 40});
    ExpectSameAsPrintf({"%f", "%.2lf", "%5.3f", "%20f", "%+09.2f", "%.0f", "%-9.1f|"},
                       {0.0, -0.001, 2.675, 999.9996, -1234.5, 1e300});
    ExpectSameAsPrintf({"%g", "%.3g"}, {0.0, 0.25, -100.0, 0.000125});
    ExpectSameAsPrintf({"%s", "%-15s|", "%8s", "%.2s"}, {"", "CH1"});
}

TEST(Format, ExponentHasThreeDigits)
{
    EXPECT_EQ(Format("%e", 0.0015), "1.500000e-003");
    EXPECT_EQ(Format("%e", 0.0), "0.000000e+000");
    EXPECT_EQ(Format("%.2E", -9.999e99), "-1.00E+100");
    EXPECT_EQ(Format("%12.1e", 2e10), "    2.0e+010");
    EXPECT_EQ(Format("%g", 1e-9), "1e-009");
}

TEST(Format, TakesTheSizeFromTheArgument)
{
    enum class Level : std::uint8_t
    {
        High = 200
    };
    EXPECT_EQ(Format("%d %I64d %d", std::int64_t{1} << 40, -5, ~std::uint64_t{0}),
              "1099511627776 -5 18446744073709551615");
    EXPECT_EQ(Format("%d %d %c %s", Level::High, true, 'A' + 1, std::string("x")), "200 1 B x");
    EXPECT_EQ(Format("%.*f|%*d|", 1, 0.26, -3, 5), "0.3|5  |");
}

/// What the C library writes for "%.*e" or "%.*f", with the exponent widened to three digits.
std::string Printed(char letter, int decimals, double value)
{
    const char pattern[] = {'%', '.', '*', letter, '\0'};
    char text[512];
    std::snprintf(text, sizeof text, pattern, decimals, value);
    std::string printed(text);
    if (const std::size_t e = printed.find('e'); e != std::string::npos && printed.size() - e == 4)
        printed.insert(e + 2, 1, '0');
    return printed;
}

void ExpectBulkFormsAsPrinted(double value, std::initializer_list<int> decimals)
{
    for (const int count : decimals)
    {
        std::string fixed;
        std::string scientific;
        AppendFixed(fixed, value, count);
        AppendScientific(scientific, value, count);
        EXPECT_EQ(fixed, Printed('f', count, value)) << value << " to " << count;
        EXPECT_EQ(scientific, Printed('e', count, value)) << value << " to " << count;
    }
}

TEST(Format, BulkFormsRoundAsPrintfDoes)
{
    constexpr double kLeast = std::numeric_limits<double>::denorm_min();
    const double kCases[] = {0.0, -0.0, 1.0, -1.0, 0.1, -0.1, 1.0 / 3, -2.0 / 3, 3.141592653589793, 123.456, -1234.5,
                             // exact ties, which go to the even digit, and values a hair either side of a tie
                             0.5, 1.5, 2.5, -2.5, 0.0078125, 1234567.5, 12345675000000.0, 12345665000000.0, 0.125,
                             2.675, 1.0000005, 0.9999995, 9.9999995, 999999.9999995, 5e-7, 4.9999995e-7, 5.0000005e-7,
                             1e-7, -4e-7, 6e-7, 0.00000049999999999999999,
                             // long expansions, large and tiny magnitudes
                             1e9, 4.5e9, 1e15, 9007199254740993.0, 1e22, 1e23, -1e300,
                             std::numeric_limits<double>::max(), 1e-5, 1.7e-308, kLeast, -kLeast,
                             std::numeric_limits<double>::min(), 1e-300, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : kCases)
        ExpectBulkFormsAsPrinted(value, {0, 1, 2, 4, 6, 9, 14, 15, 17, 30});

    // Values of every magnitude with all their bits set at random, and a few near each power of ten.
    std::mt19937_64 bits(20261229);
    for (int round = 0; round < 20'000; ++round)
    {
        const auto exponent = static_cast<int>(bits() % 80) - 40;
        const double mantissa = std::bit_cast<double>((bits() >> 12) | 0x3FF0000000000000);
        const double value = std::ldexp(mantissa, exponent) * (round % 2 == 0 ? 1 : -1);
        ExpectBulkFormsAsPrinted(value, {2, 6});
        ExpectBulkFormsAsPrinted(std::nextafter(std::pow(10.0, exponent / 4), 0.0), {6});
    }
}

TEST(Format, RuntimePatternCannotMisreadItsArguments)
{
    EXPECT_EQ(FormatRuntime("%s %d %n %d %", 1, 2), "%s 2 %n %d %");
}

TEST(Format, BulkFormsMatchTheirPatterns)
{
    std::string line;
    AppendInt(line, std::numeric_limits<std::int64_t>::min());
    AppendFixed(line += ',', -1.5, 2);
    AppendScientific(line += ',', -1.5e-7);
    AppendFormat(line, ",%02X", 10);
    EXPECT_EQ(line, "-9223372036854775808,-1.50,-1.500000e-007,0A");
}

} // namespace
} // namespace kiv
