// The texts of the decode pages and bus-trigger dialogs, both ways.

#include "bus/core/bus_texts.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kiv::test
{
namespace
{

TEST(RateText, ShowsWholeUnitsPlainlyAndOthersWithOneDecimal)
{
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {50, "50"},       {600, "600"},     {1200, "1.2K"},    {9600, "9.6K"},      {115200, "115.2K"},
        {128000, "128K"}, {31500, "31.5K"}, {1'000'000, "1M"}, {1'500'000, "1.5M"}, {0, "0"},
    };
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(RateText(rate), text) << rate;
}

// The CAN decode page writes millions to two places.
TEST(RateText, TakesTheDecimalsAskedForMillions)
{
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {2'500'000, "2.50M"}, {2'000'000, "2M"}, {123'456, "123.5K"}, {999, "999"}, {1'234'567, "1.23M"},
    };
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(RateText(rate, 2), text) << rate;
}

TEST(RateText, ReadsBackWhatItWritesAndWhatIsTyped)
{
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"9.6K", 9600}, {" 9.6k ", 9600}, {"1.5M", 1'500'000}, {"115200", 115200}, {"45.45K", 45450},
        {"abc", 0},     {"", 0},          {"-5K", 0},
    };
    for (const auto& [text, rate] : cases)
        EXPECT_EQ(ReadRateText(text), rate) << text;
}

TEST(TypedValue, ReadsEachFormCutToTheFieldWidth)
{
    struct Case
    {
        std::string_view text;
        int bits;
        TypedValue typed;
    };
    const Case cases[] = {
        {"", 8, {0, 0, TextForm::Hex}},
        {"  ", 8, {0, 0, TextForm::Hex}},
        {"3FFh", 10, {0x3FF, 0x3FF, TextForm::Hex}},
        {"3FFh", 7, {0x7F, 0x7F, TextForm::Hex}},
        {"1Xh", 8, {0x10, 0xF0, TextForm::Hex}},
        {"10X1b", 8, {0b1001, 0b1101, TextForm::Binary}},
        {"35", 8, {35, 0xFF, TextForm::Decimal}},
        {"300", 8, {300, 0xFF, TextForm::Decimal}},
        {"'A'", 8, {'A', 0xFF, TextForm::Character}},
        {"'", 8, {0, 0, TextForm::Character}},
        {"XXh", 29, {0, 0, TextForm::Hex}},
    };
    for (const auto& [text, bits, typed] : cases)
        EXPECT_EQ(ParseValueMask(text, bits), typed) << text;
}

TEST(TypedValue, WritesWhatReadsBackTheSame)
{
    const std::pair<std::string_view, int> cases[] = {
        {"123h", 11}, {"XXh", 8}, {"0000001Fh", 29}, {"1X01b", 4}, {"-7", 8}, {"'z'", 8}, {"'", 8},
    };
    for (const auto& [text, bits] : cases)
        EXPECT_EQ(FormatValueMask(ParseValueMask(text, bits), bits), text);
    EXPECT_EQ(FormatValueMask({0x12, 0x1C, TextForm::Hex}, 8), "12h") << "a partly compared digit shows its value";
}

TEST(PatternField, ReadsTypedPatternsAndLetAnEmptyOrMalformedTextMatchAnything)
{
    const std::tuple<std::string_view, int, ValueMask> cases[] = {
        {"1Xh", 8, {0x10, 0xF0}}, {"10X1b", 4, {0b1001, 0b1101}}, {"35", 8, {35, 0xFF}}, {"", 8, {}}, {"12b", 8, {}},
        {"9Xb", 8, {}},
    };
    for (const auto& [text, bits, field] : cases)
        EXPECT_EQ(ReadPatternText(text, bits), field) << text;
}

TEST(PatternField, WritesHexWhereWholeDigitsAreFreeAndBinaryElsewhere)
{
    EXPECT_EQ(PatternText({0x10, 0xF0}, 8), "1Xh");
    EXPECT_EQ(PatternText({}, 11), "XXXh");
    EXPECT_EQ(PatternText({0b0100, 0b1101}, 4), "01X0b");
    EXPECT_EQ(ReadPatternText(PatternText({0x2A5, 0x7FF}, 11), 11), (ValueMask{0x2A5, 0x7FF}));
}

TEST(ComparedField, ShowsARangeAsItsTwoEndsAndAPatternWithTheUpperEndAside)
{
    EXPECT_EQ(TextsOfComparedField({0x0A, 0x3F}, true, 8).first, "0Ah");
    EXPECT_EQ(TextsOfComparedField({0x0A, 0x3F}, true, 8).upper, "3Fh");
    EXPECT_EQ(TextsOfComparedField({0x10, 0xF0}, false, 8).first, "1Xh");
    EXPECT_EQ(TextsOfComparedField({0x10, 0xF0}, false, 8).upper, "FFh");

    EXPECT_EQ(ReadComparedField({"0Ah", "3Fh"}, true, 8), (ValueMask{0x0A, 0x3F}));
    EXPECT_EQ(ReadComparedField({"1Xh", "3Fh"}, false, 8), (ValueMask{0x10, 0xF0})) << "the hidden end is ignored";
    EXPECT_EQ(ReadComparedField({"12", "FFh"}, true, 8), (ValueMask{12, 0xFF})) << "either end may be decimal";
}

TEST(UartDataLine, ReadsEveryKindOfItem)
{
    const auto items = ParseDataString(R"(4Xh, 35, "ABC", 01101X11b, 'A', 0x41)", 8);
    const std::vector<UartItem> expected = {
        {0x40, 0xF0, UartItemKind::Hex},
        {35, 0xFF, UartItemKind::Decimal},
        {'A', 0xFF, UartItemKind::StringCharacter},
        {'B', 0xFF, UartItemKind::StringCharacter},
        {'C', 0xFF, UartItemKind::StringCharacter},
        {0x6B, 0xFB, UartItemKind::Binary},
        {'A', 0xFF, UartItemKind::Character},
        {0x41, 0xFF, UartItemKind::Hex},
    };
    EXPECT_EQ(items, expected);
    EXPECT_EQ(FormatDataString(items, 8), R"(4Xh, 35, "ABC", 01101X11b, 'A', 41h)");
}

TEST(UartDataLine, KeepsCommasInStringsAndUnclosedStrings)
{
    const auto quoted = ParseDataString(R"("a,b", "cd)", 8);
    ASSERT_EQ(quoted.size(), 5U);
    EXPECT_EQ(quoted[1].value, ',');
    EXPECT_EQ(quoted[4].value, 'd');
    EXPECT_EQ(FormatDataString(quoted, 8), R"("a,bcd")");
}

TEST(UartDataLine, HandlesEmptyPiecesLoneApostrophesAndLongLines)
{
    EXPECT_TRUE(ParseDataString("", 8).empty());
    EXPECT_EQ(FormatDataString({}, 8), "");

    const auto trailing = ParseDataString("65, 66,", 7);
    ASSERT_EQ(trailing.size(), 3U);
    EXPECT_EQ(trailing[0].mask, 0x7F);
    EXPECT_EQ(trailing[2], (UartItem{0, 0x7F, UartItemKind::Decimal}));

    const auto apostrophe = ParseDataString("'", 8);
    EXPECT_EQ(apostrophe, (std::vector<UartItem>{{0, 0, UartItemKind::Character}}));
    EXPECT_EQ(FormatDataString(apostrophe, 8), "'");

    EXPECT_EQ(ParseDataString(R"("0123456789ABCDEFGH")", 8).size(), 16U);
}

TEST(UartDataLine, WritesAsManyDigitsAsTheDataBitsNeed)
{
    const auto items = ParseDataString("41h, 1b", 7);
    EXPECT_EQ(FormatDataString(items, 7), "41h, XXXXXX1b");
    EXPECT_EQ(FormatDataString(ParseDataString("1FFh", 9), 9), "1FFh");
}

} // namespace
} // namespace kiv::test
