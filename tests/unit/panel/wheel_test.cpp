#include "instrument/scales.h"
#include "instrument/view_geometry.h"
#include "panel/core/wheel.h"
#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

constexpr int kNotch = 120;

struct WheelBench : PanelBench
{
    explicit WheelBench(ModelCode model = kSoftwareCal, int units = 1) : PanelBench(model, units) {}

    void Turn(Point at, int delta, std::uint32_t nowMs = 10'000, bool ctrl = false)
    {
        wheel.OnWheelAt({.delta = delta, .ctrl = ctrl, .point = at, .nowMs = nowMs});
    }
    /// Over the value of a side-panel item.
    static Point OnItem(int item) { return {600, 67 + 40 * item + 30}; }

    WheelInput wheel{controls.Context()};
};

TEST(Wheel, TheAcceleratorClimbsWithQuickTurnsAndDropsOnPausesAndReversals)
{
    const struct
    {
        int notches;
        std::uint32_t pauseMs;
        int level;
    } turns[] = {
        {1, 50, 2}, {1, 50, 3}, {1, 50, 4}, {1, 300, 4}, {1, 600, 3}, {-1, 10, 0}, {-1, 10, 1}, {-1, 900, 0},
    };
    WheelAccelerator accelerator;
    std::uint32_t now = 0;
    accelerator.Update(1, now);
    for (const auto& [notches, pause, level] : turns)
    {
        now += pause;
        EXPECT_EQ(accelerator.Update(notches, now), level) << "after " << pause << " ms";
    }
}

TEST(Wheel, ZoomingInStopKeepsTheTimeUnderThePointer)
{
    WheelBench bench;
    bench.SetFrame(20'000, 20'000'000);
    bench.KvTrig.recordLength = 20'000;
    bench.run.m_iRunState = RunState::Stop;
    bench.timeBase.i64TimeDiv = 2'000'000; // 500 us across the screen, half the record
    const int column = 400 - 50;
    const std::int64_t before = PixelToTime(bench, column);
    bench.Turn({400, 300}, kNotch);
    EXPECT_EQ(bench.timeBase.i64TimeDiv, 5'000'000);
    EXPECT_NE(bench.view.m_i64HorzPos, 0);
    EXPECT_NEAR(PixelToTime(bench, column), before, bench.timeBase.m_i64SamplePeriod);
}

TEST(Wheel, LessThanANotchStepsNothingOverAMarkerButStillZoomsOverTheGrid)
{
    WheelBench bench;
    const std::int64_t timeDiv = bench.timeBase.i64TimeDiv;
    bench.hitAreas.groundMarker[0] = {40, 209, 50, 223};
    bench.channels.imvVoltDiv[0] = 200;
    bench.Turn({45, 216}, kNotch / 2);
    EXPECT_EQ(bench.channels.imvVoltDiv[0], 200);
    bench.Turn({45, 216}, -2 * kNotch);
    EXPECT_EQ(bench.channels.imvVoltDiv[0], 50); // two steps to fewer volts per division
    EXPECT_EQ(bench.timeBase.i64TimeDiv, timeDiv);

    bench.Turn({300, 300}, kNotch / 2);
    EXPECT_EQ(bench.timeBase.i64TimeDiv, StepTimeDiv(bench, StepDirection::Up, timeDiv));
}

TEST(Wheel, AReferenceMarkerStepsTheSelectedReferenceAndNothingWithoutOne)
{
    WheelBench bench;
    bench.references.m_iRefState = {RefState::Shown, RefState::Selected, RefState::Empty, RefState::Empty};
    bench.references.slots[0].VoltDiv = bench.references.slots[1].VoltDiv = 200;
    bench.hitAreas.referenceMarker[0] = {40, 100, 50, 114};
    bench.Turn({45, 107}, kNotch);
    EXPECT_EQ(bench.references.slots[1].VoltDiv, 500);
    EXPECT_EQ(bench.references.slots[0].VoltDiv, 200);

    bench.references.m_iRefState[1] = RefState::Shown;
    bench.Turn({45, 107}, kNotch);
    EXPECT_EQ(bench.references.slots[0].VoltDiv, 200);
    EXPECT_EQ(bench.references.slots[1].VoltDiv, 500);
    EXPECT_EQ(bench.view.m_iSelect, Selection::Channel(0));
}

TEST(Wheel, TheVideoLineStopsAtTheLastLineOfItsStandard)
{
    const struct
    {
        VideoStandard standard;
        int last;
    } cases[] = {{VideoStandard::Ntsc, 525}, {VideoStandard::PalSecam, 625}};
    for (const auto& [standard, last] : cases)
    {
        WheelBench bench;
        bench.KvTrig.type = TriggerType::Video;
        bench.triggerOptions.iVideoType = standard;
        bench.KvTrig.videoLine = last - 2;
        bench.controls.BuildPanelPage(PanelPage::Trigger);
        bench.Turn(WheelBench::OnItem(6), 5 * kNotch);
        EXPECT_EQ(bench.KvTrig.videoLine, last);
        bench.Turn(WheelBench::OnItem(6), -kNotch);
        EXPECT_EQ(bench.KvTrig.videoLine, last - 1);
    }
}

TEST(Wheel, TriggerTimesStepByAFiftiethOfADivisionWithAcceleration)
{
    WheelBench bench(kOnBoard);
    bench.timeBase.i64TimeDiv = 2'000'000; // 50 us per division: steps of 1 us
    bench.KvTrig.type = TriggerType::SetupHold;
    bench.KvTrig.setupPs = 2'500'000;
    bench.controls.BuildPanelPage(PanelPage::Trigger);
    bench.Turn(WheelBench::OnItem(5), kNotch, 10'000);
    EXPECT_EQ(bench.KvTrig.setupPs, 3'000'000); // rounded down to the step first
    bench.Turn(WheelBench::OnItem(5), kNotch, 10'050);
    EXPECT_EQ(bench.KvTrig.setupPs, 5'000'000); // twice the step
    bench.Turn(WheelBench::OnItem(5), 100 * kNotch, 11'000);
    EXPECT_EQ(bench.KvTrig.setupPs, 50'000'000);

    // The hold-off counts clock ticks of the resolution in force.
    bench.KvTrig.holdOffOn = 1;
    bench.KvTrig.holdOffTicks = 200;
    bench.acquire.iHwBits = 12;
    bench.Turn(WheelBench::OnItem(8), -kNotch, 20'000);
    EXPECT_EQ(bench.KvTrig.holdOffTicks, 186 - 62); // 1 us is 62 ticks of 16 ns
    bench.KvTrig.holdOffTicks = 1;
    bench.Turn(WheelBench::OnItem(8), -kNotch, 30'000);
    EXPECT_EQ(bench.KvTrig.holdOffTicks, 1);
}

TEST(Wheel, TheOffsetStaysWithinTheRangeHoweverFastTheWheelTurns)
{
    WheelBench bench(kOnBoard);
    bench.channels.imvVoltDiv[0] = 5000;
    bench.controls.BuildPanelPage(PanelPage::Display);
    std::uint32_t now = 0;
    for (int turn = 0; turn < 200; ++turn)
        bench.Turn(WheelBench::OnItem(5), 10 * kNotch, now += 10, true);
    EXPECT_EQ(bench.channels.iuvVofs[0], 150'000'000);
    bench.Turn(WheelBench::OnItem(5), -kNotch, now += 2000);
    EXPECT_EQ(bench.channels.iuvVofs[0], 150'000'000 - 50'000);
}

TEST(Wheel, TheDutyOfADemoGeneratorStepsByOneWithinItsLimits)
{
    WheelBench bench(kDemo);
    bench.acquire.KvDemo[1].special = DemoSpecial::Duty;
    bench.acquire.KvDemo[1].dutyPercent = 89;
    bench.controls.BuildPanelPage(PanelPage::Demo);
    bench.Turn(WheelBench::OnItem(9), 3 * kNotch);
    bench.Turn(WheelBench::OnItem(9), 3 * kNotch);
    EXPECT_EQ(bench.acquire.KvDemo[1].dutyPercent, 90);
    bench.Turn(WheelBench::OnItem(4), kNotch);
    EXPECT_EQ(bench.acquire.KvDemo[0].dutyPercent, kDefaultDemoGenerators[0].dutyPercent);
}

TEST(Wheel, NothingHappensWhileTheAutoSetRuns)
{
    WheelBench bench;
    const std::int64_t timeDiv = bench.timeBase.i64TimeDiv;
    bench.autoSet.m_fAutoSetRunning = true;
    bench.Turn({300, 300}, kNotch);
    EXPECT_EQ(bench.timeBase.i64TimeDiv, timeDiv);
}

} // namespace
} // namespace kiv::test
