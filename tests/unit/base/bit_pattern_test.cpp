#include "base/bit_pattern.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

TEST(BitPattern, FormatsValueAndMaskInEachRadix)
{
    const struct
    {
        int length;
        ValueMask bits;
        const char *binary, *hex, *decimal;
    } cases[] = {
        {8, {0x50, 0xF0}, "0101XXXXb", "5Xh", "80"},
        {8, {0x50, 0xD0}, "01X1XXXXb", "01X1XXXXb", "01X1XXXXb"},
        {11, {0x70F, 0x70F}, "111XXXX1111b", "7XFh", "1807"},
        {32, {~0U, ~0U}, "11111111111111111111111111111111b", "FFFFFFFFh", "-1"},
        // Groups wholly free stay hexadecimal; the leftmost group of 20 bits is a whole nibble too.
        {20, {0, 0}, "XXXXXXXXXXXXXXXXXXXXb", "XXXXXh", "0"},
    };
    for (const auto& c : cases)
    {
        BitPattern pattern(c.length);
        pattern.SetValueMask(c.bits);
        EXPECT_EQ(pattern.Format(Radix::Binary), c.binary);
        EXPECT_EQ(pattern.Format(Radix::Hex), c.hex);
        EXPECT_EQ(pattern.Format(Radix::Decimal), c.decimal);
        EXPECT_EQ(pattern.GetValueMask(), c.bits);
    }
}

TEST(BitPattern, ParsesWhatUsersType)
{
    const struct
    {
        const char* text;
        std::string_view positions;
        bool accepted;
    } cases[] = {
        {"  ,a5h", "10100101", true}, {"XAh", "XXXX1010", true},       {"1021b", "XXXXXXXX", false},
        {"1G", "00000001", true},     {"300", "00101100", true},       {"FE1h", "11111110", true},
        {"F8h", "111000", true},      {"1010b 11b", "00101011", true}, {"1b 2b", "XXXXXXXX", true},
        {"A5h  ", "10100101", true},  {"1A", "XXXXXXXX", false},       {"", "XXXXXXXX", false},
    };
    for (const auto& c : cases)
    {
        BitPattern pattern(static_cast<int>(c.positions.size()));
        EXPECT_EQ(pattern.Parse(c.text), c.accepted) << c.text;
        EXPECT_EQ(pattern.Positions(), c.positions) << c.text;
    }
}

TEST(BitPattern, ResizesAtEitherEnd)
{
    BitPattern pattern(3);
    pattern.Parse("110b");
    pattern.Resize(4);
    pattern.Resize(5, true);
    EXPECT_EQ(pattern.Positions(), "X110X");
    pattern.Resize(3, true);
    pattern.Resize(2);
    EXPECT_EQ(pattern.Positions(), "10");
}

} // namespace
} // namespace kiv
