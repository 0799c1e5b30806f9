#include "analysis/core/reference_measurer.h"

#include "unit/analysis/signals.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

using enum MeasType;

/// One value per nanosecond.
RefSlot ReferenceOf(const signals::Codes& codes, std::int64_t microvoltsPerCode)
{
    RefSlot reference;
    reference.Period = 1000;
    reference.End = std::ssize(codes) * reference.Period;
    for (const std::int16_t code : codes)
    {
        reference.Data.push_back(code * microvoltsPerCode);
    }
    return reference;
}

std::string Text(const RefSlot& reference, MeasType type)
{
    return ReferenceMeasurer(reference, AcquireMode::Sample).Text(type);
}

TEST(ReferenceMeasurer, MeasuresManyCyclesOfKilovolts)
{
    const RefSlot reference = ReferenceOf(signals::Square(100'000, 20, 5, 0, 900), 1'000'000);
    EXPECT_EQ(Text(reference, Frequency), "50 MHz");
    EXPECT_EQ(Text(reference, Period), "20 ns");
    EXPECT_EQ(Text(reference, PositiveDuty), "25.00 %");
    EXPECT_EQ(Text(reference, NegativeWidth), "15 ns");
    EXPECT_EQ(Text(reference, Vrms), "450.00 V");
    EXPECT_EQ(Text(reference, Vpp), "900.00 V");
    EXPECT_EQ(Text(ReferenceOf(signals::Square(100, 20, 5, 0, 3000), 1'000'000), Period), "20 ns");
    EXPECT_EQ(Text(ReferenceOf(signals::Square(6000, 2000, 101), 1), PositiveDuty), "5.05 %");
}

TEST(ReferenceMeasurer, ShowsDashesForWhatItCannotKnow)
{
    RefSlot reference = ReferenceOf(signals::Square(100, 20, 5, 0, 9), 1);
    EXPECT_EQ(Text(reference, Frequency), "--- Hz");
    EXPECT_EQ(Text(reference, Period), "-1 ps");
    EXPECT_EQ(Text(reference, PositiveDuty), "----. %");
    for (const MeasType type : {PositiveWidth, High, Amplitude, RiseTime})
    {
        EXPECT_EQ(Text(reference, type), "----");
    }

    reference.Vhigh = 3'300'000;
    EXPECT_EQ(Text(reference, High), "3.30 V");
    reference.Period = 0;
    EXPECT_EQ(Text(reference, Max), "----");
}

TEST(LevelCrossings, PutsASlowEdgeInTheMiddleOfTheBandAndIgnoresRunts)
{
    const signals::Codes codes{0, 50, 0, 100, 100, 50, 50, 50, 50, 0, 0, 50, 0, 100, 100, 0};
    const LevelCrossings crossings = CountLevelCrossings(100, 0, codes, AcquireMode::Sample);
    EXPECT_EQ(crossings.halfCycles, 2);
    EXPECT_EQ(crossings.highSamples, 4);
    EXPECT_EQ(crossings.lowSamples, 6);
}

} // namespace
} // namespace kiv
