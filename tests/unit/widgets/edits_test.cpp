#include "widgets/core/pattern_entry.h"
#include "widgets/core/wheel_step.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

TEST(PatternEntry, TellsValidFromCompleteAndAddsTheSuffix)
{
    const struct
    {
        const char* typed;
        int bits;
        bool valid, complete;
        const char* withSuffix;
    } cases[] = {
        {"10101010", 8, true, true, "10101010b"},
        {"A5", 8, true, true, "a5h"},
        {"1010101", 8, true, false, ""},
        {"7ffh", 11, true, true, ""},
        {"fffh", 11, false, true, ""},
        {"10b", 8, true, false, ""},
        {"255", 8, true, false, ""},
        {"256", 8, false, false, ""},
        {"00h", 8, true, true, ""},
        {"", 8, false, false, ""},
        {"x", 1, true, true, ""},
        {"2", 1, false, true, ""},
        {"3", 2, true, true, ""},
    };
    for (const auto& c : cases)
    {
        const PatternEntry entry = JudgePatternEntry(c.typed, c.bits);
        EXPECT_EQ(entry.valid, c.valid) << c.typed;
        EXPECT_EQ(entry.complete, c.complete) << c.typed;
        EXPECT_EQ(entry.withSuffix.value_or(""), c.withSuffix) << c.typed;
    }
}

TEST(PatternEntry, TypingTheAddedSuffixOnlyMovesTheCaretPastIt)
{
    const struct
    {
        const char* shown;
        std::size_t caret;
        char typed;
        bool typesOver;
    } cases[] = {
        {"1x01xxxxb", 8, 'b', true},  {"1x01xxxxb", 8, 'B', true},  {"a5h", 2, 'h', true}, {"a5h", 2, 'b', false},
        {"1x01xxxxb", 9, 'b', false}, {"1x01xxxxb", 7, 'b', false}, {"a5", 1, '5', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypesOverAddedSuffix(c.shown, c.caret, c.typed), c.typesOver) << c.shown << " " << c.typed;
}

TEST(WheelStep, StepsTheDigitLeftOfTheCaret)
{
    const struct
    {
        const char* text;
        int caret, notches;
        double minimum;
        const char* stepped;
        int newCaret;
    } cases[] = {
        {"12.34", 4, 1, 0.01, "12.44", 4},
        {"12.34", 4, 1, 1, "13.34", 4},
        {"5", 1, 1, 1, "6.", 1},
        {"5", 0, 1, 1, "15.", 1},
        {"0.5", 3, -1, 1, "0.", 2},
        {"100", 1, -1, 1, "90.", 0},
        {"-5", 1, 1, kNoStepGrid, "-4.", 1},
    };
    for (const auto& c : cases)
    {
        const SteppedNumber result = StepAtCaret(c.text, c.caret, c.notches, c.minimum);
        EXPECT_EQ(result.text, c.stepped) << c.text;
        EXPECT_EQ(result.caret, c.newCaret) << c.text;
    }
}

} // namespace
} // namespace kiv
