#include "panel/core/area_commands.h"
#include "panel/core/commands.h"
#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::Contains;

// The grid is (50,67)-(549,466): 400 rows, 50 to a division.
constexpr int RowOf(int units)
{
    return 466 - units * 400 / 16000;
}

struct AreaBench : PanelBench
{
    explicit AreaBench(ModelCode model = kSoftwareCal, int units = 1) : PanelBench(model, units) {}

    void Mark(const Rect& area) { pointer.m_rcRegion = area; }
};

TEST(AreaCommands, FittingTheTimeBaseTakesTheFirstScreenWiderThanTheArea)
{
    AreaBench bench;
    bench.timeBase.i64TimeDiv = 100'000; // 20 us a column
    bench.Mark({100, 100, 150, 200});    // exactly 1 ms
    bench.controls.OnCommand(Command::AreaFitWaveform, kNotifyMenu);
    EXPECT_EQ(bench.timeBase.i64TimeDiv, 500'000); // 1 000 000 shows exactly 1 ms, which is not wider
}

TEST(AreaCommands, TheMeasuredAreaStaysWithinTheSettledRecord)
{
    AreaBench bench;
    bench.SetFrame(10'000, 100'000'000);
    bench.timeBase.i64TimeDiv = 1000; // a screen far longer than the record
    bench.Mark({450, 100, 60, 300});  // dragged right to left
    bench.controls.OnCommand(Command::AreaMeasure, kNotifyMenu);
    EXPECT_EQ(bench.view.m_iAreaStart, 16);
    EXPECT_EQ(bench.view.m_iAreaEnd, 10'000 - 16);
    EXPECT_THAT(bench.host.calls, Contains("ShowAreaMeasurement"));

    bench.host.calls.clear();
    bench.Mark({200, 100, 200, 300}); // no time at all
    bench.controls.OnCommand(Command::AreaMeasure, kNotifyMenu);
    EXPECT_TRUE(bench.host.calls.empty());
}

TEST(AreaCommands, AnAreaOnTheGroundKeepsTheOffsetAndFillsTheScreenWithItsHeight)
{
    AreaBench bench(kOnBoard);
    bench.channels.iGnd[0] = 8000;
    bench.channels.imvVoltDiv[0] = 1000;
    bench.Mark({100, RowOf(8000) - 100, 300, RowOf(8000) + 100}); // four divisions of 1 V
    bench.controls.OnCommand(Command::AreaSetOffset, kNotifyMenu);
    EXPECT_EQ(bench.channels.iuvVofs[0], 0);
    EXPECT_EQ(bench.channels.imvVoltDiv[0], 200); // 500 mV would give exactly 4 V, which is not below it
    EXPECT_EQ(bench.host.calls.front(), "SaveSetupSlot 39");
}

TEST(AreaCommands, AnOffsetBeyond150VoltsChangesNothing)
{
    AreaBench bench(kOnBoard);
    bench.channels.iGnd[0] = 0;
    bench.channels.imvVoltDiv[0] = 10'000;
    bench.channels.iuvVofs[0] = -100'000'000;
    bench.Mark({100, 67, 300, 100}); // near the top: 180 V above the offset
    bench.controls.OnCommand(Command::AreaSetOffset, kNotifyMenu);
    EXPECT_EQ(bench.channels.iuvVofs[0], -100'000'000);
    EXPECT_EQ(bench.channels.imvVoltDiv[0], 10'000);
    EXPECT_THAT(bench.hardware.settings, testing::Not(Contains(SettingCode::Offsets)));
}

TEST(AreaCommands, TheOffsetGoesToTheChannelThroughTheAreaAndItsLevelFollowsOnItsUnit)
{
    AreaBench bench(kOnBoard, 2);
    bench.SetFrame(1000, 100'000'000, [](int, int) { return 0; }); // every channel at its ground
    bench.channels.iGnd = {15000, 15000, 8000, 1000};
    bench.channels.imvVoltDiv[2] = 1000;
    bench.channels.i64VoltThres[2] = 500'000;
    bench.Mark({100, RowOf(10000) - 100, 300, RowOf(10000) + 100});
    bench.controls.OnCommand(Command::AreaSetOffset, kNotifyMenu);
    // The area's middle lies one volt above CH3's ground.
    EXPECT_EQ(bench.channels.iuvVofs[2], -1'000'000);
    EXPECT_EQ(bench.channels.i64VoltThres[2], -500'000);
    EXPECT_THAT(bench.hardware.thresholds, Contains(std::array{1, 0, 0, -500}));
    EXPECT_EQ(bench.channels.i64VoltThres[0], 167'000);
}

TEST(AreaCommands, TheZoomWindowSplitsTheGridOnlyForOnBoardUnitsOutsideRollMode)
{
    AreaBench software;
    software.controls.OnCommand(Command::Zoom, kNotifyLeftClick);
    EXPECT_FALSE(software.view.m_fZoom);

    AreaBench bench(kOnBoard);
    const Rect grid = bench.layout.m_rcWave;
    bench.timeBase.i64TimeDiv = 20'000'000;
    bench.controls.OnCommand(Command::Zoom, kNotifyLeftClick);
    EXPECT_TRUE(bench.view.m_fZoom);
    EXPECT_EQ(bench.view.m_i64ZoomTimeDiv, 20'000'000);
    EXPECT_LT(bench.layout.m_rcWave.bottom, grid.bottom);
    bench.controls.OnCommand(Command::Zoom, kNotifyLeftClick);
    EXPECT_FALSE(bench.view.m_fZoom);
    EXPECT_EQ(bench.layout.m_rcWave, grid);

    // The library offers at most 500 MS/s, less than this time base asks: its T shrinks alike.
    bench.timeBase.i64TimeDiv = 5'000'000'000;
    const std::int64_t asked = bench.timeBase.NominalRate();
    bench.controls.OnCommand(Command::Zoom, kNotifyLeftClick);
    EXPECT_EQ(bench.view.m_i64ZoomRate, 500'000'000);
    EXPECT_EQ(bench.view.m_i64ZoomTimeDiv, 5'000'000'000 / (asked / 500'000'000));
    bench.controls.OnCommand(Command::Zoom, kNotifyLeftClick);

    bench.roll.m_fRollMode = true;
    bench.controls.OnCommand(Command::Zoom, kNotifyLeftClick);
    EXPECT_FALSE(bench.view.m_fZoom);
}

TEST(AreaCommands, FiftyPercentNeedsAChannelAsTheSource)
{
    AreaBench bench;
    bench.SetFrame(1000, 100'000'000, [](int, int index) { return index % 2 == 0 ? 100 : -300; });
    bench.KvTrig.SetSourceA(TriggerInput::External);
    const std::int64_t before = bench.channels.i64VoltThres[0];
    bench.controls.OnCommand(Command::SetTo50Percent, kNotifyLeftClick);
    EXPECT_EQ(bench.channels.i64VoltThres[0], before);
    EXPECT_EQ(bench.shell.Count(UM_APPLY_TRIGGER_LEVEL), 0);

    bench.KvTrig.SetSourceA(TriggerInput::First);
    bench.controls.OnCommand(Command::SetTo50Percent, kNotifyRightClick);
    EXPECT_EQ(bench.channels.i64VoltThres[0], before);
    bench.controls.OnCommand(Command::SetTo50Percent, kNotifyLeftClick);
    EXPECT_NE(bench.channels.i64VoltThres[0], before);
    EXPECT_EQ(bench.shell.Count(UM_APPLY_TRIGGER_LEVEL), 1);
}

} // namespace
} // namespace kiv::test
