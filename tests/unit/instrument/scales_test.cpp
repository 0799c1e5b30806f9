#include "instrument/scales.h"

#include "unit/support/instruments.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

using enum StepDirection;

struct Steps
{
    std::int64_t from;
    std::int64_t up;
    std::int64_t down;
};

void ExpectTimeDivSteps(const Instrument& instrument, std::initializer_list<Steps> cases)
{
    for (const Steps& steps : cases)
    {
        EXPECT_EQ(StepTimeDiv(instrument, Up, steps.from), steps.up) << steps.from;
        EXPECT_EQ(StepTimeDiv(instrument, Down, steps.from), steps.down) << steps.from;
    }
}

TEST(Scales, StepsTheTimeBaseWithinTheModelsRange)
{
    ExpectTimeDivSteps(DemoInstrument(), {{2'000'000, 5'000'000, 1'000'000},
                                          {50'000'000'000, 50'000'000'000, 20'000'000'000},
                                          {50, 100, 50},
                                          {3'000'000, 5'000'000, 1'000'000},
                                          {60'000'000'000, 100'000'000, 20'000'000},
                                          {10, 100'000'000, 20'000'000}});
    ExpectTimeDivSteps(OnBoardInstrument(), {{5'000'000, 10'000'000, 2'500'000}, {50, 100, 25}, {5, 10, 2}, {1, 2, 1}});
}

TEST(Scales, EachFamilyAcceptsOnlyItsOwnTimeBases)
{
    EXPECT_TRUE(IsTimeDivValid(DemoInstrument(), 20'000));
    EXPECT_FALSE(IsTimeDivValid(DemoInstrument(), 25'000));
    EXPECT_TRUE(IsTimeDivValid(OnBoardInstrument(), 25'000));
    EXPECT_FALSE(IsTimeDivValid(OnBoardInstrument(), 20'000));
}

TEST(Scales, RollingHoldsTheTimeBaseAtTheThresholdUnlessStoppedOrAutomatic)
{
    DemoInstrument instrument;
    instrument.roll.m_fRollMode = true;
    const auto fasterThan500 = [&] {
        instrument.timeBase.i64TimeDiv = 500;
        StepTimeDiv(instrument, Up);
        return instrument.timeBase.i64TimeDiv;
    };
    EXPECT_EQ(fasterThan500(), 500);

    instrument.roll.fAutoRoll = true;
    EXPECT_EQ(fasterThan500(), 1000);

    instrument.roll.fAutoRoll = false;
    instrument.run.m_iRunState = RunState::Stop;
    EXPECT_EQ(fasterThan500(), 1000);
}

TEST(Scales, StepsVoltsPerDivisionOfPresentChannels)
{
    DemoInstrument instrument;
    const auto stepped = [&](StepDirection direction, std::int64_t from) {
        instrument.channels.imvVoltDiv[1] = static_cast<std::int32_t>(from);
        StepChannelVoltDiv(instrument, direction, 1);
        return instrument.channels.imvVoltDiv[1];
    };
    for (const Steps& steps : {Steps{10000, 10000, 5000}, {2, 5, 2}, {3000, 5000, 1000}})
    {
        EXPECT_EQ(stepped(Up, steps.from), steps.up);
        EXPECT_EQ(stepped(Down, steps.from), steps.down);
    }
    EXPECT_FALSE(StepChannelVoltDiv(instrument, Up, 2));
    EXPECT_FALSE(StepChannelVoltDiv(instrument, Up, -1));
}

TEST(Scales, Steps125BetweenItsLimits)
{
    for (const Steps& steps : {Steps{0, 2, 2},
                               {2, 5, 2},
                               {5, 10, 2},
                               {10, 20, 5},
                               {20, 50, 10},
                               {4'000'000, 5'000'000, 1'000'000},
                               {2'000'000'000, 5'000'000, 1'000'000'000}})
    {
        EXPECT_EQ(Step125(Up, static_cast<std::int32_t>(steps.from)), steps.up);
        EXPECT_EQ(Step125(Down, static_cast<std::int32_t>(steps.from)), steps.down);
    }
}

TEST(Layout, PlacesTheGridAndSplitsItForTheZoomWindow)
{
    Layout layout;
    InitLayout(layout, 1920, 96);
    EXPECT_EQ(layout.m_rcWave, (Rect{50, 67, 549, 466}));
    EXPECT_EQ(layout.m_rcScope, (Rect{30, 48, 649, 500}));
    EXPECT_EQ(layout.m_rcWindow, (Rect{0, 0, 898, 575}));

    ComputeLayout(layout, true);
    EXPECT_EQ(layout.m_rcWave, (Rect{50, 67, 549, 366}));
    EXPECT_EQ(layout.m_rcZoomWave, (Rect{50, 371, 549, 466}));
    EXPECT_EQ(layout.m_rcWaveFull, (Rect{50, 67, 549, 466}));
}

TEST(Layout, ReplacesAnUnusableScaleByTheMonitors)
{
    for (const auto& [screenWidth, scale] : {std::pair{599, 2}, {800, 4}, {1366, 6}, {1600, 7}})
    {
        Layout layout{.iWinSize = 9};
        InitLayout(layout, screenWidth, 96);
        EXPECT_EQ(layout.iWinSize, scale);
    }
}

TEST(Layout, SnapsTheDraggedEdgesAndKeepsTheOthers)
{
    Layout layout;
    layout.m_iScaleWidth = {0, 0, 355, 532, 710, 888, 1065, 1243, 100'000, 100'000};
    layout.m_iScaleHeight = {0, 0, 230, 345, 460, 576, 691, 806};

    Rect window{100, 100, 1100, 450};
    EXPECT_EQ(AdjustRectForHandle(layout, SizingEdge::BottomRight, window), 3);
    EXPECT_EQ(window, (Rect{100, 100, 632, 445}));

    window = {100, 100, 1100, 450};
    EXPECT_EQ(AdjustRectForHandle(layout, SizingEdge::TopLeft, window), 6);
    EXPECT_EQ(window, (Rect{35, -241, 1100, 450}));
}

} // namespace
} // namespace kiv::test
