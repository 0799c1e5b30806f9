#include "base/arithmetic.h"
#include "base/parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kiv
{
namespace
{

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

#ifdef __SIZEOF_INT128__
TEST(MulDiv, AgreesWithTheCompilersWideIntegers)
{
    __extension__ using Wide = __int128;
    std::mt19937_64 random(1);
    const auto anySize = [&] { return static_cast<std::int64_t>(random()) >> random() % 64; };
    for (int i = 0; i < 100'000; ++i)
    {
        const std::int64_t a = anySize(), b = anySize(), divisor = anySize() | 1;
        const auto expected = static_cast<std::int64_t>(std::clamp<Wide>(Wide{a} * b / divisor, kMin, kMax));
        ASSERT_EQ(MulDiv(a, b, divisor), expected) << a << " * " << b << " / " << divisor;
    }
}
#endif

TEST(MulDiv, RoundsAsAskedAndNeverTraps)
{
    EXPECT_EQ(MulDiv(-5, 1, 2, Rounding::Nearest), -3);
    EXPECT_EQ(MulDiv(7, 1, 3, Rounding::Nearest), 2);
    EXPECT_EQ(MulDiv(-7, 1, 3, Rounding::Down), -3);
    EXPECT_EQ(MulDiv(-7, 1, 3, Rounding::Up), -2);
    EXPECT_EQ(MulDiv(7, 1, 3, Rounding::Up), 3);
    EXPECT_EQ(MulDiv(kMin, 1, -1), kMax);
    EXPECT_EQ(MulDiv(kMin, kMin, kMin), kMin);
    EXPECT_EQ(MulDiv(-1, 1, 0), kMin);
}

TEST(Saturation, StopsAtTheLimits)
{
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingSub(0, kMin), kMax);
    EXPECT_EQ(SaturateCast<std::uint8_t>(-1), 0);
    EXPECT_EQ(SaturateCast<std::int64_t>(1e19), kMax);
    EXPECT_EQ(SaturateCast<int>(-2.9), -2);
    EXPECT_EQ(SaturateCast<int>(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Parse, ScalesDecimalsExactly)
{
    const struct
    {
        const char* text;
        int power;
        std::int64_t expected;
    } cases[] = {{"9.6K", 3, 9600},   {" -.0157", 3, -15},        {"1.5e-3s", 12, 1'500'000'000},
                 {"2e", 1, 20},       {"1e99999999999", 0, kMax}, {"-1e19", 0, kMin},
                 {"0e9999999", 0, 0}, {"12345", -2, 123},         {"V", 3, 0}};
    for (const auto& [text, power, expected] : cases)
        EXPECT_EQ(LeadingScaled(text, power), expected) << text;
}

TEST(Parse, LeadingFormsStopAtTheFirstStranger)
{
    EXPECT_EQ(LeadingInt(" +12abc"), 12);
    EXPECT_EQ(LeadingInt("+-1"), 0);
    EXPECT_EQ(LeadingInt("99999999999999999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(LeadingInt64("-fF", 16), -255);
    EXPECT_EQ(LeadingDouble("-1.25e+002V"), -125.0);
    EXPECT_EQ(LeadingDouble("1e999"), std::numeric_limits<double>::max());
    EXPECT_EQ(LeadingDouble("1e-999"), 0.0);

    std::string_view text = "2.5mV";
    EXPECT_EQ(TakeDouble(text), 2.5);
    EXPECT_EQ(text, "mV");
}

TEST(Parse, StrictFormsRefuseAnythingElse)
{
    EXPECT_EQ(ParseInt(" 42\r\n"), 42);
    for (const char* text : {"", "-", ".", "4 2", "1x", "nan", "inf"})
    {
        EXPECT_FALSE(ParseInt(text)) << text;
        EXPECT_FALSE(ParseDouble(text)) << text;
        EXPECT_FALSE(ParseScaled(text, 3)) << text;
    }
}

} // namespace
} // namespace kiv
