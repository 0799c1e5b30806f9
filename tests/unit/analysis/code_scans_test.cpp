#include "analysis/core/measure/code_scans.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <vector>

namespace kiv
{
namespace
{

using Codes = std::vector<std::int16_t>;

constexpr std::int16_t kLeast = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t kGreatest = std::numeric_limits<std::int16_t>::max();

/// Codes of the whole range, with stretches of one code between them.
Codes Mixed(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> code(kLeast, kGreatest);
    Codes codes;
    while (codes.size() < count)
    {
        codes.insert(codes.end(), random() % 20 + 1, static_cast<std::int16_t>(code(random)));
    }
    codes.resize(count);
    return codes;
}

TEST(CodeScans, TotalAndCountAsPlainArithmeticDoes)
{
    const struct
    {
        std::size_t count;
        std::int64_t bottom;
        std::int64_t top;
    } kCases[] = {
        {0, kLeast, kGreatest},
        {7, kLeast, kGreatest},
        {1003, -100, 100},
        {1003, -8191, 8191},
        {200'003, kLeast, kGreatest}, // beyond the stretch after which the lanes are emptied
        {200'003, -16383, 16383},
        {4099, 1 - std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() - 1},
        {4099, 50'000, 60'000}, // no code can count as an extreme
    };
    for (unsigned seed = 0; const auto& c : kCases)
    {
        const Codes codes = Mixed(c.count, ++seed);
        CodeTotals expected;
        for (const std::int16_t code : codes)
        {
            expected.sum += code;
            expected.squares += static_cast<std::uint64_t>(code * code);
            if (code <= c.top && (!expected.highest || code > *expected.highest))
                expected.highest = code;
            if (code >= c.bottom && (!expected.lowest || code < *expected.lowest))
                expected.lowest = code;
        }
        const CodeTotals totals = TotalCodes(codes, c.bottom, c.top);
        EXPECT_EQ(totals.sum, expected.sum) << c.count;
        EXPECT_EQ(totals.squares, expected.squares) << c.count;
        EXPECT_EQ(totals.highest, expected.highest) << c.count << " up to " << c.top;
        EXPECT_EQ(totals.lowest, expected.lowest) << c.count << " down to " << c.bottom;

        for (const std::int64_t threshold : {std::int64_t{-40'000}, std::int64_t{kLeast}, std::int64_t{-1},
                                             std::int64_t{0}, std::int64_t{kGreatest - 1}, std::int64_t{kGreatest}})
        {
            EXPECT_EQ(CountAbove(codes, threshold),
                      std::ranges::count_if(codes, [&](int code) { return code > threshold; }))
                << c.count << " above " << threshold;
        }

        std::map<int, int> counted;
        CountRuns(std::span(codes), [&](std::int16_t code, int times) { counted[code] += times; });
        std::map<int, int> expectedCounts;
        for (const std::int16_t code : codes)
            ++expectedCounts[code];
        EXPECT_EQ(counted, expectedCounts) << c.count;
    }
}

TEST(CodeScans, TellsTheExtremeCodesFromCodesKeptOut)
{
    // The least and the greatest code are true extremes when they lie in the range, and none when they do not.
    const Codes extremes = {kLeast, kLeast, kLeast, kLeast, kLeast, kLeast, kLeast, kLeast, kGreatest};
    EXPECT_EQ(TotalCodes(extremes, kLeast, 0).highest, kLeast);
    EXPECT_EQ(TotalCodes(extremes, 0, kGreatest).lowest, kGreatest);
    EXPECT_EQ(TotalCodes(Codes(16, kGreatest), -100, 100).highest, std::nullopt);
    EXPECT_EQ(TotalCodes(Codes(16, kLeast), -100, 100).lowest, std::nullopt);
}

} // namespace
} // namespace kiv
