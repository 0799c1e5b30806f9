#include "base/encoding.h"
#include "base/text.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

TEST(Text, SplitKeepsEmptyPieces)
{
    EXPECT_EQ(Split(",a,,b,", ','), (std::vector<std::string_view>{"", "a", "", "b", ""}));
    EXPECT_EQ(Trim(" \t\r\n"), "");
    EXPECT_EQ(ReplaceAll("a&&b", "&", "&amp;"), "a&amp;&amp;b");
}

TEST(Text, FixedFieldsAreNeverOverrunOrCutInsideACharacter)
{
    char field[5] = {'f', 'u', 'l', 'l', '!'};
    EXPECT_EQ(FixedText(field), "full!");
    SetFixedText(field, "ab電壓");
    EXPECT_EQ(std::string_view(field, 5), std::string_view("ab\0\0\0", 5));
}

TEST(Encoding, ConvertsEveryLengthOfCharacter)
{
    EXPECT_EQ(ToUtf16("aµ電𝄞"), u"aµ電𝄞");
    EXPECT_EQ(ToUtf8(u"aµ電𝄞"), "aµ電𝄞");
}

TEST(Encoding, ReplacesWhatIsMalformed)
{
    for (const char* bad : {"\x80", "\xC0\xAF", "\xE9\x9B", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_EQ(ToUtf16(std::string(bad) + "z"), u"\uFFFDz");
    EXPECT_EQ(ToUtf8(u"\xD800z\xDC00"), "\uFFFDz\uFFFD");
}

TEST(Encoding, AnsiIsCodePage1252ByDefault)
{
    EXPECT_EQ(ToAnsi("é€Ÿ電𝄞"), "\xE9\x80\x9F??");
    for (int byte = 0; byte < 256; ++byte)
    {
        const std::string ansi(1, static_cast<char>(byte));
        EXPECT_EQ(ToAnsi(FromAnsi(ansi)), ansi);
    }
}

} // namespace
} // namespace kiv
