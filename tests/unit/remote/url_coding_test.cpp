#include "remote/core/web/letters.h"
#include "remote/core/web/url_coding.h"

#include <gtest/gtest.h>

namespace kiv::web
{
namespace
{

TEST(UrlCoding, DecodesPercentsAndKeepsWhatIsNoEscape)
{
    const struct
    {
        const char* text;
        PlusRule plus;
        std::string decoded;
    } cases[] = {
        {"a+b%41", PlusRule::MeansSpace, "a bA"},
        {"a+b%41", PlusRule::Keep, "a+bA"},
        {"100%%", PlusRule::Keep, "100%"},
        {"%2f%2F", PlusRule::Keep, "//"},
        {"%00", PlusRule::Keep, std::string(1, '\0')},
        {"%", PlusRule::Keep, "%"},
        {"%4", PlusRule::Keep, "%4"},
        {"%zz", PlusRule::Keep, "%zz"},
    };
    for (const auto& [text, plus, decoded] : cases)
        EXPECT_EQ(UrlDecodePath(text, plus), decoded) << text;
}

TEST(UrlCoding, FormEncodesCommandTexts)
{
    EXPECT_EQ(UrlEncode("KIV=3 0 -500000"), "KIV=3+0+-500000");
    EXPECT_EQ(UrlEncode("a/b&"), "a%2fb%26");
}

TEST(UrlCoding, EscapesHtmlAndLinks)
{
    EXPECT_EQ(HtmlEscape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
    EXPECT_EQ(PercentEncodePath("/data/my file.txt"), "/data/my%20file.txt");
    EXPECT_EQ(PercentEncodePath("/\"><script>"), "/%22%3E%3Cscript%3E");
}

TEST(Letters, CodeEachByteAsTwoLettersLowHalfFirst)
{
    std::string text;
    const std::uint8_t bytes[] = {0x5A, 0x00, 0xFF};
    EncodeLetters(text, bytes);
    EXPECT_EQ(text, "KFAAPP");

    std::array<std::uint8_t, 3> decoded{};
    EXPECT_EQ(DecodeLetters(decoded, text), 6u);
    EXPECT_EQ(decoded, (std::array<std::uint8_t, 3>{0x5A, 0x00, 0xFF}));
}

TEST(Letters, DecodeNothingFromAShortOrForeignText)
{
    std::array<std::uint8_t, 2> decoded{7, 7};
    EXPECT_EQ(DecodeLetters(decoded, "KFA"), 0u);
    EXPECT_EQ(DecodeLetters(decoded, "KFAZ"), 0u);
    EXPECT_EQ(decoded, (std::array<std::uint8_t, 2>{7, 7}));
}

} // namespace
} // namespace kiv::web
