#include "instrument/view_geometry.h"

#include "unit/support/instruments.h"

#include <gtest/gtest.h>

#include <limits>

namespace kiv::test
{
namespace
{

using Edges = std::pair<int, int>;

Edges ThumbOf(const Instrument& instrument)
{
    return {instrument.view.m_rcThumb.left, instrument.view.m_rcThumb.right};
}

void DragThumbTo(Instrument& instrument, int left)
{
    Rect& thumb = instrument.view.m_rcThumb;
    thumb = thumb.Moved(left - thumb.left, 0);
    instrument.pointer.m_iDragMode = DragMode::Thumb;
    PositionFromScrollBar(instrument);
    instrument.pointer.m_iDragMode = DragMode::None;
}

// A record of 20 us, of which the screen shows 2 us.
struct ZoomedInstrument : OnBoardInstrument
{
    ZoomedInstrument()
    {
        SetFrame(14'096, 500'000'000);
        timeBase.i64TimeDiv = 500'000'000;
        RecalcViewWindow(*this, shell);
    }
};

TEST(ViewGeometry, RoundsPositiveColumnsAndTruncatesNegativeOnes)
{
    DemoInstrument instrument; // 100 ns per column
    EXPECT_EQ(TimeToPixel(instrument, 149'999), 1);
    EXPECT_EQ(TimeToPixel(instrument, 150'000), 2);
    EXPECT_EQ(TimeToPixel(instrument, -199'999), -1);
    EXPECT_EQ(TimeToPixelRounded(instrument, -150'000), -2);

    instrument.view.m_i64HorzPos = 1'000'000;
    EXPECT_EQ(TimeToPixel(instrument, 0), 10);
    EXPECT_EQ(TimeToPixel(instrument, 1'000'000, 2'000'000, 0), 1);
}

TEST(ViewGeometry, DistantTimesStayOnTheirSideOfTheScreen)
{
    const DemoInstrument instrument;
    EXPECT_EQ(TimeToPixel(instrument, std::numeric_limits<std::int64_t>::max()), ColumnScale::kFarthestColumn);
    EXPECT_EQ(TimeToPixel(instrument, -kPicosecondsPerSecond * 1000), -ColumnScale::kFarthestColumn);

    // A day of logging at 100 s per division.
    EXPECT_EQ(TimeToPixel(instrument, -86'400 * kPicosecondsPerSecond, 1), -43'200);
}

TEST(ViewGeometry, ColumnTimesRoundToSamplesWithHalvesTowardZero)
{
    DemoInstrument instrument;
    instrument.timeBase.m_i64SamplePeriod = 400'000;
    for (const auto& [column, time] : {std::pair{252, 0}, {253, 400'000}, {248, 0}, {247, -400'000}})
        EXPECT_EQ(PixelToTime(instrument, column), time) << column;
    EXPECT_EQ(PixelToTimeRaw(instrument, 253, {}, 7), 299'993);

    instrument.roll.m_fRollMode = true;
    EXPECT_EQ(PixelToTimeRaw(instrument, 499), 0);
}

TEST(ViewGeometry, TheRecordLeavesOutTheUnsettledSamplesExceptInRollMode)
{
    SoftwareCalInstrument instrument;
    instrument.SetFrame(2048, 1'000'000);
    EXPECT_EQ(GetRecordDuration(instrument, Of::Record), 2000'000'000);
    instrument.roll.m_fRollMode = true;
    instrument.roll.m_iRollLength = 2048;
    EXPECT_EQ(GetRecordDuration(instrument, Of::View), 2048'000'000);
}

TEST(ViewWindow, TheThumbFollowsThePositionAndThePositionTheThumb)
{
    ZoomedInstrument instrument;
    EXPECT_EQ(ThumbOf(instrument), Edges(275, 325));

    DragThumbTo(instrument, 175);
    EXPECT_EQ(instrument.view.m_i64HorzPos, 4'000'000);
    EXPECT_EQ(instrument.run.m_lMeasRefresh, 1);
    RecalcViewWindow(instrument, instrument.shell);
    EXPECT_EQ(ThumbOf(instrument), Edges(175, 225));

    DragThumbTo(instrument, 900);
    EXPECT_EQ(instrument.view.m_i64HorzPos, -9'000'000);

    instrument.timeBase.i64TimeDiv = 50'000'000;
    RecalcViewWindow(instrument, instrument.shell);
    EXPECT_EQ(instrument.view.m_i64HorzPos, 0);
    EXPECT_EQ(ThumbOf(instrument), Edges(50, 550));
}

TEST(ViewWindow, ATinyThumbIsWidenedAroundItsPlace)
{
    ZoomedInstrument instrument;
    instrument.timeBase.i64TimeDiv = kFastestTimeDiv;
    instrument.view.m_i64HorzPos = 10'000'000;
    RecalcViewWindow(instrument, instrument.shell);
    EXPECT_EQ(ThumbOf(instrument), Edges(45, 55));
    EXPECT_EQ(instrument.view.m_rcThumbRange.left, 45);
}

TEST(ViewWindow, TheLongestFrameOfThe512KModelScrollsMostlyAfterTheTrigger)
{
    SoftwareCalInstrument instrument;
    instrument.SetFrame(524'288, 100'000'000); // 5.12 ms
    instrument.timeBase.i64TimeDiv = 1'000'000;
    RecalcViewWindow(instrument, instrument.shell);

    const std::int64_t hidden = 4'120'000'000;
    DragThumbTo(instrument, -500);
    EXPECT_EQ(instrument.view.m_i64HorzPos, hidden / 16);
    DragThumbTo(instrument, 900);
    EXPECT_EQ(instrument.view.m_i64HorzPos, -hidden / 16 * 15);
}

TEST(ViewWindow, ARollRecordScrollsOnlyAfterStopAndOnlyIntoThePast)
{
    DemoInstrument instrument;
    instrument.roll.m_fRollMode = true;
    instrument.timeBase.i64TimeDiv = 500;
    instrument.SetFrame(10'000, 1000);
    instrument.roll.m_iRollLength = 10'000; // 10 s, of which the screen shows 2
    instrument.view.m_i64HorzPos = 5;
    RecalcViewWindow(instrument, instrument.shell);
    EXPECT_EQ(instrument.view.m_i64HorzPos, 0);

    instrument.run.m_iRunState = RunState::Stop;
    RecalcViewWindow(instrument, instrument.shell);
    EXPECT_EQ(ThumbOf(instrument), Edges(450, 550));
    for (const auto& [left, seconds] : {std::pair{350, 2}, {500, 0}, {0, 8}})
    {
        DragThumbTo(instrument, left);
        EXPECT_EQ(instrument.view.m_i64HorzPos, seconds * kPicosecondsPerSecond);
    }
    EXPECT_EQ(ThumbOf(instrument), Edges(50, 150));
}

TEST(ViewWindow, EachViewKeepsItsOwnPosition)
{
    ZoomedInstrument instrument;
    instrument.references.slots[2] = {.TimeDiv = 500'000'000, .Start = -5'000'000, .End = 4'000'000};
    instrument.view.m_i64HorzPos = 4'000'000;

    ASSERT_TRUE(SetViewMode(instrument, instrument.shell, Selection::Reference(2)));
    EXPECT_EQ(instrument.references.FirstSelected(), 2);
    EXPECT_EQ(ThumbOf(instrument), Edges(250, 350));
    DragThumbTo(instrument, 200);
    EXPECT_EQ(instrument.references.slots[2].HorzOrigin, 1'000'000);

    EXPECT_FALSE(SetViewMode(instrument, instrument.shell, Selection::Math()));
    EXPECT_EQ(instrument.view.m_iSelect, Selection::Reference(2));

    ASSERT_TRUE(SetViewMode(instrument, instrument.shell, Selection::Reference(0))); // an empty slot
    ASSERT_TRUE(SetViewMode(instrument, instrument.shell, Selection::Channel(1)));
    EXPECT_EQ(instrument.view.m_i64HorzPos, 4'000'000);
}

TEST(ViewWindow, TheSpectrumThumbStaysInsideTheBar)
{
    ZoomedInstrument instrument;
    instrument.view.m_iFftBarLeft = 500;
    SetViewMode(instrument, instrument.shell, Selection::Spectrum(0));
    EXPECT_EQ(ThumbOf(instrument), Edges(550 - 501 * 501 / 2048, 550));

    instrument.spectrum.m_iFftZoomDen = 64;
    RecalcViewWindow(instrument, instrument.shell);
    EXPECT_EQ(ThumbOf(instrument), Edges(50, 550));
}

} // namespace
} // namespace kiv::test
