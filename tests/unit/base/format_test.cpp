#include "base/format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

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
