#include "instrument/wo_sys.h"

#include "base/encoding.h"
#include "base/file.h"
#include "instrument/split_text.h"
#include "instrument/texts.h"
#include "unit/support/folders.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kiv
{
namespace
{

std::string ConversionsIn(std::string_view text)
{
    std::string conversions;
    for (std::size_t at = text.find('%'); at != text.npos; at = text.find('%', at + 2))
        conversions += text.substr(at, 2);
    return conversions;
}

TEST(Texts, EveryLanguageHasEveryTextWithTheSameArguments)
{
    constexpr std::size_t kPanelCellLength = 31;
    const std::set dialogTexts{TextId::EnterDemoMode,         TextId::PortInUse,
                               TextId::CannotListen,          TextId::CannotStartServer,
                               TextId::WhiteBackground,       TextId::BlackBackground,
                               TextId::AutoAdjustPrintColour, TextId::AutoAdjustPreviewColour};
    for (const TextEntry& entry : AllTexts())
    {
        for (const Language language : kLanguages)
        {
            const std::string text = woSys::LoadText(entry.id, language);
            SCOPED_TRACE(text);
            EXPECT_EQ(text.empty(), entry.id == TextId::MessageCaption) << entry.english;
            EXPECT_EQ(ConversionsIn(text), ConversionsIn(entry.english));
            if (entry.english.size() <= kPanelCellLength && !dialogTexts.contains(entry.id))
            {
                EXPECT_LE(ToUtf16(text).size(), kPanelCellLength);
            }
        }
    }
}

class LanguageTest : public testing::Test
{
protected:
    void TearDown() override { woSys::ApplyLanguage(Language::English); }

    Language StartOn(std::uint16_t systemLanguageId)
    {
        woSys::LoadLanguage(documents.Path(), systemLanguageId);
        return woSys::CurrentLanguage();
    }

    test::ScratchFolder documents;
    std::filesystem::path file = documents / "Morvik/KIV/Environment.ybr";
};

std::vector<Language> g_threadLanguages;

TEST_F(LanguageTest, GivesTheThreadTheLanguageAtTheStartAndAtEachChoice)
{
    woSys::ConnectThreadLanguage([](Language language) { g_threadLanguages.push_back(language); });
    StartOn(1036); // French, with nothing stored
    woSys::ApplyLanguage(Language::ChineseTraditional);
    woSys::ApplyLanguage(Language::English);
    woSys::ConnectThreadLanguage(nullptr);
    EXPECT_EQ(g_threadLanguages, (std::vector{Language::French, Language::ChineseTraditional, Language::English}));
}

TEST_F(LanguageTest, FollowsTheSystemUntilAChoiceIsStored)
{
    constexpr std::uint16_t kMexican = 2058, kGerman = 1031, kFrench = 1036, kEnglish = 1033;
    EXPECT_EQ(StartOn(kMexican), Language::Spanish);
    EXPECT_EQ(woSys::LoadTextFormat1(TextId::ChannelProbe, 0), "Sonda CH1");

    woSys::ApplyLanguage(Language::ChineseSimplified);
    EXPECT_TRUE(woSys::SaveLanguage(documents.Path()));
    EXPECT_EQ(ReadWholeText(file), "[LangCurID]\r\n04 08 ;\r\n");
    EXPECT_EQ(StartOn(kFrench), Language::ChineseSimplified);
    EXPECT_EQ(StartOn(kEnglish), Language::English);
    EXPECT_EQ(StartOn(kGerman), Language::English);

    ASSERT_TRUE(WriteWholeFile(file, "[LangCurID]\r\n11 04 ;\r\n"));
    EXPECT_EQ(StartOn(kFrench), Language::English);
}

TEST(Units, Frequency)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "--- Hz"},        {999, "999 mHz"},   {1'500'000, "1.5 KHz"},   {1'234'567, "1.23 KHz"},
        {1'005'000, "1 KHz"}, {-50'000, "50 Hz"}, {32'300'000, "32.3 KHz"}, {2'000'000'000'000'000, "2000 GHz"}};
    for (const auto& [millihertz, text] : cases)
        EXPECT_EQ(woSys::FormatFrequency(millihertz), text);
}

TEST(Units, Time)
{
    const std::tuple<std::int64_t, int, const char*> cases[] = {{0, 2, "0 ns"},
                                                                {999, 2, "999 ps"},
                                                                {-10'000, -1, "-10 ns"},
                                                                {1500, 3, "1.5 ns"},
                                                                {1500, -2, "1 ns"},
                                                                {2'500'000, -2, "2.500 us"},
                                                                {1500, -1, "1.50 ns"},
                                                                {9'999'900, 2, "10 us"},
                                                                {10'400, 0, "10 ns"},
                                                                {3'125'000, 2, "3.13 us"},
                                                                {1'000'000'001'000, 30, "1.000000001 S"}};
    for (const auto& [picoseconds, decimals, text] : cases)
        EXPECT_EQ(woSys::FormatTime(picoseconds, decimals), text);
}

TEST(Units, VoltageAndCurrent)
{
    EXPECT_EQ(woSys::FormatVoltage(0), "0 V");
    EXPECT_EQ(woSys::FormatVoltage(2'000'000), "2 V");
    EXPECT_EQ(woSys::FormatVoltage(123'456), "123.46 mV");
    EXPECT_EQ(woSys::FormatVoltage(-1'005'000'000), "-1.01 KV");
    EXPECT_EQ(woSys::FormatVoltage(2'000'000, false, 0, true), "2.00 V");
    EXPECT_EQ(woSys::FormatVoltage(500, false, 0, true), "500 uV");
    EXPECT_EQ(woSys::FormatVoltage(-5'000, true, 10'000, true), "-500.00 mA");
    EXPECT_EQ(woSys::FormatVoltage(167'000, true, 0), "1 A");
    EXPECT_EQ(woSys::FormatVoltage(0, true, 10'000, true), "0 A");
}

TEST(SplitText, HonoursEachOption)
{
    using Fields = std::vector<std::string>;
    EXPECT_EQ(SplitText(",a,,b,", ","), (Fields{"a", "b"}));
    EXPECT_EQ(SplitText("a, ,b ,", ",", {.trim = true, .keepEmpty = true}), (Fields{"a", "", "b", ""}));
    EXPECT_EQ(SplitText("\"x,y\",z", ",", {.quotes = true, .keepEmpty = true}), (Fields{"x,y", "z"}));
    EXPECT_EQ(SplitText("a\\,b;c\\", ",;", {.escapes = true}), (Fields{"a,b", "c"}));
    EXPECT_EQ(SplitText("a,b", ",", {.maxCount = 1}), (Fields{"a"}));
    EXPECT_EQ(SplitText("a,b", ""), Fields{});
}

} // namespace
} // namespace kiv
