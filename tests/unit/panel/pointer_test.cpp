#include "display/core/skin_layout.h"
#include "instrument/view_geometry.h"
#include "panel/core/pointer.h"
#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::HasSubstr;
using testing::StartsWith;

// The grid is (50,67)-(549,466): a row is 40 screen units.
constexpr int RowOf(int units)
{
    return 466 - units * 400 / 16000;
}

struct PointerBench : PanelBench
{
    explicit PointerBench(ModelCode model = kSoftwareCal, int units = 1) : PanelBench(model, units) {}

    void Drag(Point from, Point to, std::uint32_t pressMs = 1000, std::uint32_t releaseMs = 1100)
    {
        pointer.OnLButtonDown(from, pressMs);
        pointer.OnMouseMove(to);
        pointer.OnLButtonUp(to, releaseMs);
    }
    void MarkArea(Point from, Point to)
    {
        pointer.OnRButtonDown(from);
        pointer.OnMouseMove(to);
    }

    PointerState& PointerFlags() { return Instrument::pointer; }

    PointerInput pointer{controls.Context()};
};

TEST(Pointer, AGroundMarkerFollowsThePointerInStepsOfTheOffsetConverterOnOnBoardUnits)
{
    const struct
    {
        ModelCode model;
        int row;
        std::int32_t ground;
    } cases[] = {
        {kSoftwareCal, RowOf(8000), 8000},
        {kSoftwareCal, 265, 8040},
        {kOnBoard, 265, 8080},     // to the nearest multiple of 80
        {kSoftwareCal, 10, 15960}, // the top row; the pointer is held to the grid
    };
    for (const auto& [model, row, ground] : cases)
    {
        PointerBench bench(model);
        bench.hitAreas.groundMarker[0] = {40, RowOf(10000) - 7, 50, RowOf(10000) + 7};
        bench.Drag({45, RowOf(10000)}, {45, row});
        EXPECT_EQ(bench.channels.iGnd[0], ground) << row;
        EXPECT_EQ(bench.pointer.OnMouseMove({45, row}).shape, PointerShape::Arrow);
    }
}

TEST(Pointer, TheLevelMarkerSetsTheSourceChannelsLevelAndAsksToApplyIt)
{
    PointerBench bench(kSoftwareCal, 2);
    bench.KvTrig.SetSourceChannel(2);
    bench.channels.iGnd[2] = 8000;
    bench.channels.imvVoltDiv[2] = 200;
    bench.hitAreas.levelAMarker = {539, 200, 549, 214};
    bench.Drag({544, 207}, {544, RowOf(11000)});
    // 3000 units above ground at 200 mV per division.
    EXPECT_EQ(bench.channels.i64VoltThres[2], 300'000);
    EXPECT_EQ(bench.shell.Count(UM_APPLY_TRIGGER_LEVEL), 1);
    EXPECT_EQ(bench.shell.Log().messages.back().wParam, kApplyStoredLevels);

    bench.KvTrig.SetInverted(2, true);
    bench.Drag({544, 207}, {544, RowOf(11000)});
    EXPECT_EQ(bench.channels.i64VoltThres[2], -300'000);
}

TEST(Pointer, ADelayedTriggerKeepsSixSamplesBeforeItAndNeverLiesAfterIt)
{
    PointerBench bench(kOnBoard);
    bench.KvTrig.SetDelayed(true);
    bench.KvTrig.recordLength = 1000;
    bench.timeBase.m_i64SamplePeriod = 1'000'000; // 1 us; the screen shows 500 us across its 500 columns
    bench.timeBase.i64TimeDiv = 2'000'000;
    bench.hitAreas.triggerPositionMarker = {295, 67, 305, 80};
    const std::int64_t period = bench.timeBase.m_i64SamplePeriod;

    bench.Drag({300, 70}, {549, 70}); // after the trigger point
    EXPECT_EQ(bench.KvTrig.delayPs, 0);
    bench.Drag({300, 70}, {50, 70}); // 250 us before it
    EXPECT_EQ(bench.KvTrig.delayPs, 250 * period);
    bench.KvTrig.recordLength = 400; // only 200 samples before the trigger
    bench.Drag({300, 70}, {50, 70});
    EXPECT_EQ(bench.KvTrig.delayPs, (200 - 6) * period);
}

TEST(Pointer, LinkedTimeCursorsKeepTheirDistanceAndTheFirstStaysOnTheScreen)
{
    PointerBench bench;
    bench.cursors.iCursorFunc = CursorFunc::Vertical;
    bench.cursors.iCursorMode = CursorMode::Track;
    const std::int64_t column = GetScreenSpan(bench, Of::View) / 500;
    bench.cursors.i64CsrTime = {0, 100 * column};
    bench.hitAreas.timeCursor = {Rect{296, 67, 304, 466}, Rect{396, 67, 404, 466}};

    bench.Drag({400, 300}, {450, 300});
    EXPECT_NEAR(bench.cursors.i64CsrTime[1] - bench.cursors.i64CsrTime[0], 100 * column, 1);
    EXPECT_NEAR(bench.cursors.i64CsrTime[0], 50 * column, column);

    bench.hitAreas.timeCursor[1] = {446, 67, 454, 466};
    bench.Drag({450, 300}, {60, 300}); // the first line would leave the grid
    EXPECT_NEAR(PixelToTimeRaw(bench, 0), bench.cursors.i64CsrTime[0], column);
    EXPECT_NEAR(bench.cursors.i64CsrTime[1] - bench.cursors.i64CsrTime[0], 100 * column, 1);
}

TEST(Pointer, VoltageCursorsAndReferenceCursorsMoveTheirOwnPair)
{
    PointerBench bench;
    bench.cursors.iCursorFunc = CursorFunc::All;
    bench.hitAreas.voltCursor = {Rect{50, 262, 549, 270}, Rect{50, 300, 549, 308}};
    bench.Drag({200, 266}, {200, RowOf(12000)});
    EXPECT_EQ(bench.cursors.m_iCsrVolt[0], 4000); // from the centre line

    bench.references.m_iRefState[1] = RefState::Selected;
    bench.references.slots[1].TimeDiv = bench.timeBase.i64TimeDiv;
    bench.view.m_iSelect = Selection::Reference(1);
    bench.hitAreas.voltCursor[0] = {50, RowOf(12000) - 4, 549, RowOf(12000) + 4};
    bench.Drag({200, RowOf(12000)}, {200, RowOf(4000)});
    EXPECT_EQ(bench.references.slots[1].VoltCursor[0], -4000);
    EXPECT_EQ(bench.cursors.m_iCsrVolt[0], 4000);
}

TEST(Pointer, ASmallAreaMeasuresAtOnceWhicheverWayItWasDragged)
{
    const struct
    {
        Point to;
        RightReleaseOutcome outcome;
    } cases[] = {
        {{302, 298}, RightReleaseOutcome::AreaTooSmall},
        {{297, 303}, RightReleaseOutcome::AreaTooSmall},
        {{200, 200}, RightReleaseOutcome::ShowAreaMenu}, // up and to the left
        {{304, 300}, RightReleaseOutcome::ShowAreaMenu},
    };
    for (const auto& [to, outcome] : cases)
    {
        PointerBench bench;
        bench.MarkArea({300, 300}, to);
        EXPECT_TRUE(bench.PointerFlags().m_fRegionSelect);
        EXPECT_EQ(bench.pointer.OnRButtonUp(to), outcome) << to.x << "," << to.y;
        EXPECT_EQ(bench.shell.Count(Command::AreaMeasure), outcome == RightReleaseOutcome::AreaTooSmall ? 1 : 0);
        EXPECT_FALSE(bench.PointerFlags().m_fRegionSelect);
        EXPECT_EQ(bench.PointerFlags().m_rcRegion, (Rect{300, 300, to.x, to.y}));
    }
}

TEST(Pointer, TheAreaReadoutGivesTimeFrequencyAndEachShownChannelsVolts)
{
    PointerBench bench(kSoftwareCal);
    bench.channels.imvVoltDiv[0] = 100;
    bench.channels.iProbe[0] = 10;
    bench.KvTrig.SetChannelOn(1, false);
    // 100 columns at 50 us per division are 100 us; 80 rows are 1.6 divisions.
    bench.timeBase.i64TimeDiv = 2'000'000;
    const std::string area = bench.pointer.ShowRegionReadout({150, 100, 250, 180});
    EXPECT_THAT(area, StartsWith("100 us\r\n10 KHz"));
    EXPECT_THAT(area, HasSubstr("CH1=1.60 V"));
    EXPECT_THAT(area, testing::Not(HasSubstr("CH2")));
    EXPECT_THAT(bench.pointer.ShowRegionReadout({150, 100, 150, 180}), StartsWith("\r\nCH1="));
}

TEST(Pointer, AWaveformDragCoastsAndStopsAtTheRecordsEnd)
{
    PointerBench bench;
    bench.run.m_iRunState = RunState::Stop;
    bench.Drag({300, 300}, {300, 300}, 1000, 1000); // on one tick: no speed to coast with
    EXPECT_EQ(bench.shell.Log().timers.count(TIMER_POINTER_REPEAT), 0U);

    bench.Drag({300, 300}, {400, 300}, 1000, 1100);
    EXPECT_EQ(bench.shell.Log().timers.count(TIMER_POINTER_REPEAT), 1U);
    EXPECT_DOUBLE_EQ(bench.pointer.Coasting().m_dFlingSpeed, 1.0);
    EXPECT_FALSE(bench.pointer.Coasting().m_fFlingLeft);
    int ticks = 0;
    while (bench.pointer.OnFlingTick() && ticks < 100000)
        ++ticks;
    const std::int64_t limit = (GetRecordDuration(bench, Of::Record) >> 1) - (GetScreenSpan(bench, Of::View) >> 1);
    EXPECT_EQ(bench.view.m_i64HorzPos, std::max<std::int64_t>(limit, 0));
    EXPECT_EQ(bench.shell.Log().timers.count(TIMER_POINTER_REPEAT), 0U);
}

TEST(Pointer, ARightClickOnTheOnlyChannelOnSwitchesItOffAndKeepsItCurrent)
{
    PointerBench bench;
    bench.layout.channelButtons[1] = {700, 100, 740, 130};
    bench.KvTrig.SetChannelOn(0, false);
    bench.channels.iCurCh = 1;
    bench.pointer.OnRButtonDown({710, 110});
    EXPECT_FALSE(bench.KvTrig.IsChannelOn(1));
    EXPECT_EQ(bench.channels.iCurCh, 1);

    bench.pointer.OnLButtonDown({710, 110}, 0);
    EXPECT_EQ(bench.PointerFlags().m_iDragMode, DragMode::ChannelButton + 1);
    bench.pointer.OnLButtonUp({710, 110}, 0);
    EXPECT_TRUE(bench.KvTrig.IsChannelOn(1));
    EXPECT_EQ(bench.PointerFlags().m_iDragMode, DragMode::None);
}

TEST(Pointer, ADoubleClickReturnsTheTriggerPointAndTheViewToTheCentre)
{
    PointerBench bench;
    bench.KvTrig.positionPs = 5'000'000;
    bench.view.m_i64HorzPos = 7'000'000;
    bench.hitAreas.triggerPositionMarker = {295, 67, 305, 80};
    bench.pointer.OnLButtonDblClk({300, 70}, 0);
    EXPECT_EQ(bench.KvTrig.positionPs, 0);
    EXPECT_EQ(bench.hardware.sentTrigger.positionPs, 0);

    bench.view.m_rcThumb = {280, 510, 320, 520};
    bench.pointer.OnLButtonDblClk({300, 515}, 0);
    EXPECT_EQ(bench.view.m_i64HorzPos, 0);
    bench.pointer.OnLButtonUp({300, 515}, 0);

    bench.KvTrig.SetDelayed(true);
    bench.KvTrig.delayPs = 3'000'000;
    bench.pointer.OnLButtonDblClk({300, 70}, 0);
    EXPECT_EQ(bench.KvTrig.delayPs, 0);
}

TEST(Pointer, AChannelButtonLeavesAReferenceViewOnThePressAndTakesTheChannelOnTheRelease)
{
    PointerBench bench;
    bench.layout.channelButtons[1] = {700, 100, 740, 130};
    bench.references.m_iRefState[0] = RefState::Selected;
    bench.references.slots[0].TimeDiv = bench.timeBase.i64TimeDiv;
    bench.view.m_iSelect = Selection::Reference(0);
    bench.pointer.OnLButtonDown({710, 110}, 0);
    EXPECT_EQ(bench.view.m_iSelect, Selection::Channel(0));
    EXPECT_EQ(bench.channels.iCurCh, 0);
    bench.pointer.OnLButtonUp({710, 110}, 0);
    EXPECT_EQ(bench.channels.iCurCh, 1);

    bench.acquire.iHwBits = 16; // the odd channels are the even ones' second converters
    bench.pointer.OnLButtonDown({710, 110}, 0);
    EXPECT_EQ(bench.PointerFlags().m_iDragMode, DragMode::None);
}

TEST(Pointer, PassFailLocksTheScreenAndTheWindowMovesOutsideIt)
{
    PointerBench bench;
    bench.passFail.m_fPassFailOn = true;
    bench.hitAreas.groundMarker[0] = {40, 209, 50, 223};
    bench.pointer.OnLButtonDown({45, 216}, 0);
    EXPECT_EQ(bench.PointerFlags().m_iDragMode, DragMode::Window);
    const PointerInput::Move move = bench.pointer.OnMouseMove({55, 226});
    ASSERT_TRUE(move.windowOffset.has_value());
    EXPECT_EQ(*move.windowOffset, (Point{10, 10}));
    EXPECT_EQ(bench.channels.iGnd[0], 10000);
}

TEST(Pointer, ARightClickOnAZoomKeyStepsInOnceAtEveryWindowSize)
{
    for (const int size : {2, 5, 7})
    {
        PointerBench bench;
        bench.layout.iWinSize = size;
        const SkinLayout& skin = SkinLayoutFor(size);
        const Point onTime = skin.timeZoomButton.Centre();
        const Point onVolts = skin.voltZoomButton.Centre();
        EXPECT_EQ(bench.pointer.OnMouseMove(onTime).shape, PointerShape::Knob) << size;
        EXPECT_EQ(bench.pointer.OnMouseMove(onVolts).shape, PointerShape::Knob) << size;

        const std::int64_t timeDiv = bench.timeBase.i64TimeDiv;
        const std::int32_t voltDiv = bench.channels.imvVoltDiv[0];
        bench.pointer.OnRButtonDown(onTime);
        EXPECT_GT(bench.timeBase.i64TimeDiv, timeDiv) << size; // more points per second: less time per division
        EXPECT_EQ(bench.channels.imvVoltDiv[0], voltDiv) << size;
        EXPECT_TRUE(bench.PointerFlags().m_fTimeZoom);
        EXPECT_EQ(bench.PointerFlags().m_iDragMode, DragMode::None) << "a skin button was hit first at size " << size;

        bench.pointer.OnRButtonDown(onVolts);
        EXPECT_LT(bench.channels.imvVoltDiv[0], voltDiv) << size;
        EXPECT_TRUE(bench.PointerFlags().m_fVoltZoom);
        bench.pointer.OnRButtonDown(onVolts);
        EXPECT_FALSE(bench.PointerFlags().m_fVoltZoom);
        EXPECT_FALSE(bench.PointerFlags().m_fRegionSelect);
    }
}

TEST(Pointer, TheZoomKeysRestWhileTheLoggerOrPassFailRuns)
{
    for (const bool logger : {true, false})
    {
        PointerBench bench;
        bench.logger.m_fLoggerMode = logger;
        bench.passFail.m_fPassFailOn = !logger;
        const SkinLayout& skin = SkinLayoutFor(bench.layout.iWinSize);
        const std::int64_t timeDiv = bench.timeBase.i64TimeDiv;
        const std::int32_t voltDiv = bench.channels.imvVoltDiv[0];
        bench.pointer.OnRButtonDown(skin.timeZoomButton.Centre());
        bench.pointer.OnRButtonDown(skin.voltZoomButton.Centre());
        EXPECT_EQ(bench.timeBase.i64TimeDiv, timeDiv);
        EXPECT_EQ(bench.channels.imvVoltDiv[0], voltDiv);
        EXPECT_FALSE(bench.PointerFlags().m_fTimeZoom || bench.PointerFlags().m_fVoltZoom);
    }
}

} // namespace
} // namespace kiv::test
