#include "remote/core/trigger_methods.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

TriggerRecord Record(TriggerType type)
{
    TriggerRecord record;
    record.type = type;
    record.qualifierPs = 100'000;
    return record;
}

TEST(TriggerMethods, NamesEveryMethodWithItsCondition)
{
    struct Case
    {
        TriggerType type;
        void (*set)(TriggerRecord&);
        std::string_view text;
    };
    const Case cases[] = {
        {TriggerType::Edge, [](TriggerRecord& r) { r.SetSlope(TriggerSlope::Alternate); }, "EDGE ALTERNATE"},
        {TriggerType::Video, [](TriggerRecord&) {}, "VIDEO SCANLINE"},
        {TriggerType::Video, [](TriggerRecord& r) { r.videoLine = 21; }, "VIDEO SCANLINE 21"},
        {TriggerType::Video, [](TriggerRecord& r) { r.videoMode = VideoMode::OddField; }, "VIDEO ODD FIELD"},
        {TriggerType::Width, [](TriggerRecord& r) { r.widthCondition = 0; }, "WIDTH HIGH L 100000ps"},
        {TriggerType::Width, [](TriggerRecord& r) { r.widthCondition = 11; }, "WIDTH EITHER NE 100000ps"},
        {TriggerType::Width, [](TriggerRecord& r) { r.widthCondition = 12; }, ""},
        {TriggerType::Runt, [](TriggerRecord& r) { r.runtCondition = 2; }, "RUN EITHER"},
        {TriggerType::Runt, [](TriggerRecord& r) { r.runtCondition = 3 + 1 * 3 + 1; }, "RUNT LOW G 100000ps"},
        {TriggerType::Runt, [](TriggerRecord& r) { r.runtCondition = 15; }, ""},
        {TriggerType::Pattern, [](TriggerRecord& r) { r.patternCondition = 4 + 3; }, "PATTERN !CH1 NOR CH2"},
        {TriggerType::Pattern, [](TriggerRecord& r) { r.patternCondition = 8 + 1; }, "PATTERN CH1 OR !CH2"},
        {TriggerType::Pattern, [](TriggerRecord& r) { r.patternCondition = 12; }, ""},
        {TriggerType::Timeout, [](TriggerRecord& r) { r.timeoutLevel = TimeoutLevel::Either; },
         "TIMEOUT EITHER 100000ps"},
        {TriggerType::Window, [](TriggerRecord&) {}, ""},
        {TriggerType::Can, [](TriggerRecord&) {}, ""},
    };
    for (const Case& c : cases)
    {
        TriggerRecord record = Record(c.type);
        c.set(record);
        EXPECT_EQ(MethodText(record), c.text);
    }
}

TEST(TriggerMethods, StateFormsReadBackAsTheyWereGiven)
{
    for (const std::string_view form :
         {"CH1 CH2", "CH2 CH1", "!CH1 CH2", "CH2 !CH1", "CH1 !CH2", "!CH2 CH1", "!CH1 !CH2", "!CH2 !CH1"})
    {
        const std::optional<StateOperands> operands = StateForm(form);
        ASSERT_TRUE(operands) << form;
        TriggerRecord record = Record(TriggerType::State);
        record.SetSourceA(operands->a);
        record.SetSourceB(operands->b);
        record.SetStateInverts(0, operands->aInverted);
        record.SetStateInverts(1, operands->bInverted);
        EXPECT_EQ(MethodText(record), "STATE " + std::string(form));
    }
    EXPECT_FALSE(StateForm("CH1  CH2"));
    EXPECT_FALSE(StateForm("CH1 CH1"));

    TriggerRecord external = Record(TriggerType::State);
    external.SetSourceA(TriggerInput::External);
    EXPECT_EQ(MethodText(external), "STATE");
}

TEST(TriggerMethods, TakesTheTimeUnitFromTheEndOfTheCommand)
{
    struct Case
    {
        std::string_view word;
        std::string_view command;
        TimeReading reading;
        std::optional<std::int64_t> picoseconds;
    };
    using enum TimeReading;
    const Case cases[] = {
        {"100NS", "METHOD WIDTH HIGH L 100NS", Whole, 100'000},
        {"1.5US", "MET:WIDTH HIGH L 1.5US", Whole, 1'000'000},
        {"1.5US", "MET:TIMEOUT HIGH 1.5US", Fraction, 1'500'000},
        {"2S", "MET WIDTH LOW G 2S", Whole, 2'000'000'000'000},
        {"2PS", "MET WIDTH LOW G 2PS", Whole, 2},
        {"3MS", "MET TIMEOUT LOW 3MS", Fraction, 3'000'000'000},
        {"999", "MET WIDTH LOW G 999", Whole, 999},
        {"X", "MET WIDTH LOW G X", Whole, 0},
        {"99999999999", "MET WIDTH LOW G 99999999999S", Whole, std::nullopt},
        {"1E30", "MET TIMEOUT LOW 1E30S", Fraction, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeArgumentPs(c.word, c.command, c.reading), c.picoseconds) << c.command;
}

TEST(TriggerMethods, ReadsPatternsWordByWord)
{
    const auto pattern = [](std::vector<std::string_view> words) { return PatternCondition(words); };
    EXPECT_EQ(pattern({"CH1", "AND", "CH2"}), 0);
    EXPECT_EQ(pattern({"!CH1", "NAND", "!CH2"}), 4 + 2 + 8);
    EXPECT_EQ(pattern({"CH1", "XOR", "CH2"}), std::nullopt);
    EXPECT_EQ(pattern({"CH2", "AND", "CH1"}), std::nullopt);
    EXPECT_EQ(pattern({"CH1", "AND"}), std::nullopt);
}

} // namespace
} // namespace kiv::test
