#include "analysis/core/tolerance_field.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

TEST(ToleranceField, ShowsStepsInTheLargestWholeUnitAndReadsThemBack)
{
    ToleranceField time = ToleranceField::ForTime();
    time.SetReference({.Period = 1'000'000'000'000});
    EXPECT_EQ(time.Show(2000), "2000");
    EXPECT_EQ(time.Unit(), "s");
    EXPECT_EQ(time.Show(0), "5");
    time.NextUnit();
    EXPECT_EQ(time.Unit(), "ps");

    ToleranceField voltage = ToleranceField::ForVoltage();
    voltage.SetReference({.FileVoltDiv = 200});
    for (const int steps : {1, 5, 499})
    {
        EXPECT_EQ(voltage.Read(voltage.Show(steps)), steps);
    }
    EXPECT_EQ(voltage.Show(5), "16");
    EXPECT_DOUBLE_EQ(voltage.StepInUnit(), 3.2);
}

TEST(ToleranceField, ReadsWhatIsOutOfRangeAsOneStep)
{
    ToleranceField time = ToleranceField::ForTime();
    time.SetReference({.Period = 1000});
    time.Show(1000);
    for (const auto& [text, steps] : {std::pair{"2", 2000}, {"0.0026", 3}, {"3", 1}, {"-1", 1}, {"1e300", 1}, {"x", 0}})
    {
        EXPECT_EQ(time.Read(text), steps) << text;
    }
}

} // namespace
} // namespace kiv
