#include "display/core/screen_window.h"
#include "display/core/trace_mapper.h"
#include "unit/display/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kiv::test
{
namespace
{

TracePoint Peak(const Trace& trace)
{
    return std::ranges::max(trace, {}, &TracePoint::millivolts);
}

Trace Mapped(Instrument& instrument, int channel = 0)
{
    TraceMapper mapper;
    mapper.MapScreen(instrument);
    return mapper.ScreenTrace(channel);
}

std::function<int(int, int)> SpikeAt(int sample)
{
    return [=](int, int index) { return index == sample ? 400 : 0; };
}

TEST(TraceMapper, PutsASampleAtItsTimeAndLevel)
{
    ShownFrame scope(SpikeAt(ShownFrame::kCentreSample + 400));
    const TracePoint peak = Peak(Mapped(scope));
    EXPECT_EQ(peak, (TracePoint{400, 400}));
    EXPECT_EQ(ChannelRowScale(scope, 0, scope.layout.m_rcWave).Row(peak.millivolts), 166);

    scope.channels.iuvVofs[0] = 200'000;
    EXPECT_EQ(ChannelRowScale(scope, 0, scope.layout.m_rcWave).Row(peak.millivolts), 116);
}

TEST(TraceMapper, FollowsInversionGroundingAndHiding)
{
    ShownFrame scope([](int, int) { return 100; });
    scope.KvTrig.SetInverted(0, true);
    scope.channels.SetCoupling(1, Coupling::Ground);
    EXPECT_EQ(Peak(Mapped(scope, 0)).millivolts, -100);
    EXPECT_EQ(Peak(Mapped(scope, 1)).millivolts, 0);
    scope.KvTrig.SetChannelOn(0, false);
    EXPECT_TRUE(Mapped(scope, 0).empty());
}

TEST(TraceMapper, KeepsTheChannelsPositionWhileAnotherViewIsSelected)
{
    ShownFrame scope(SpikeAt(ShownFrame::kCentreSample));
    scope.view.m_iSelect = Selection::Spectrum(0);
    scope.view.m_i64SavedPos.channel = 50'000'000;
    scope.view.m_i64HorzPos = -123'000'000;
    EXPECT_EQ(Peak(Mapped(scope)).x, 350);
}

TEST(TraceMapper, ShowsAOneSampleGlitchUnlessQuickDrawSkipsIt)
{
    OnBoardInstrument scope;
    scope.KvTrig.recordLength = 10'000'000;
    scope.timeBase.i64TimeDiv = 100'000;
    scope.SetFrame(10'004'096, 1'000'000'000);
    scope.frame.m_AcqBlock.samples[0][5'002'048 + 1'000'001] = 77;

    scope.display.fQuickDraw = false;
    EXPECT_EQ(Peak(Mapped(scope)), (TracePoint{350, 77}));
    scope.display.fQuickDraw = true;
    const Trace quick = Mapped(scope);
    EXPECT_EQ(Peak(quick).millivolts, 0);
    EXPECT_NEAR(quick.size(), 500 * kPointsPerColumn, 2 * kPointsPerColumn);
}

TEST(TraceMapper, InterleavesTheTwoConvertersInFourPointsPerColumn)
{
    SoftwareCalInstrument scope;
    scope.KvTrig.recordLength = 64'000;
    scope.KvTrig.SetChannelOn(1, false);
    scope.timeBase.i64TimeDiv = 2'000'000;
    scope.SetFrame(65'536, 100'000'000,
                   [](int channel, int index) { return channel == 1 && index == 52'768 ? 90 : 0; });

    const Trace trace = Mapped(scope);
    EXPECT_EQ(Peak(trace), (TracePoint{500, 90}));
    EXPECT_LE(trace.size(), 502U * kPointsPerColumn);
}

TEST(TraceMapper, AlignsStackedUnitsAlsoAtTheStartOfTheRecord)
{
    // The second unit samples 40 periods later, so it sees the same event 40 samples earlier.
    SoftwareCalInstrument scope(2);
    scope.timeBase.i64TimeDiv = 1'000'000;
    scope.SetFrame(2048, 4'000'000,
                   [](int channel, int index) { return index == (channel < 2 ? 1424 : 1384) ? 50 : 0; });
    scope.frame.m_AcqBlock.triggerOffsetPs[1] = 40 * 250'000;
    scope.KvTrig.SetChannelOn(0, false);
    EXPECT_EQ(Peak(Mapped(scope, 1)).x, 350);
    EXPECT_EQ(Peak(Mapped(scope, 2)).x, 350);
}

TEST(TraceMapper, PutsTheTriggerOfTheLongestFrameAtASixteenth)
{
    SoftwareCalInstrument scope;
    scope.KvTrig.recordLength = 512'000;
    scope.timeBase.i64TimeDiv = 2'000'000;
    scope.SetFrame(524'288, 4'000'000, SpikeAt(32'768));
    EXPECT_EQ(Peak(Mapped(scope)).x, 300);
}

TEST(TraceMapper, DrawsNothingOutsideTheRecord)
{
    for (const std::int64_t position : {-1'000'000'000'000'000, 1'000'000'000'000'000})
    {
        ShownFrame scope(SpikeAt(1000));
        scope.view.m_i64HorzPos = position;
        for (const TracePoint& point : Mapped(scope))
            ASSERT_FALSE(point.x >= 50 && point.x < 550);
    }
}

TEST(TraceMapper, ReadsTheRecordAgainOnlyForANewFrameOrView)
{
    ShownFrame scope(SpikeAt(1000));
    TraceMapper mapper;
    const auto peak = [&] {
        mapper.MapScreen(scope);
        return Peak(mapper.ScreenTrace(0)).millivolts;
    };
    std::int16_t& spike = scope.frame.m_AcqBlock.samples[0][1000];
    EXPECT_EQ(peak(), 400);
    spike = 500;
    EXPECT_EQ(peak(), 400);
    scope.frame.MarkChanged();
    EXPECT_EQ(peak(), 500);
    spike = 600;
    scope.view.m_i64HorzPos = 1'000'000;
    EXPECT_EQ(peak(), 600);
}

/// 20 samples on the screen, of a cosine whose crest lies halfway between two of them.
struct Interpolated : OnBoardInstrument
{
    Interpolated()
    {
        timeBase.i64TimeDiv = 50'000'000'000;
        SetFrame(14'096, 1'000'000'000, [](int, int index) {
            return static_cast<int>(std::lround(1000 * std::cos(2 * std::numbers::pi * (index - 7048.5) / 4)));
        });
    }
};

TEST(TraceMapper, InterpolatesFewSamplesAcrossTheWholeGrid)
{
    Interpolated scope;
    const Trace smooth = Mapped(scope);
    EXPECT_NEAR(Peak(smooth).millivolts, 1000, 1);
    EXPECT_LE(smooth.front().x, 50);
    EXPECT_GE(smooth.back().x, 549);

    scope.display.fSinX = false;
    EXPECT_EQ(Peak(Mapped(scope)).millivolts, 707);
    EXPECT_FALSE(scope.frame.m_AcqBlock.IsInterpolated());
}

TEST(TraceMapper, KeepsAnAveragedInterpolationUntilTheViewChanges)
{
    Interpolated scope;
    scope.acquire.iTrCapture = AcquireMode::Average;
    ComputeScreenWindow(scope, true);
    scope.frame.m_pInterp[0].fill(5000);

    TraceMapper mapper;
    mapper.MapScreen(scope);
    EXPECT_EQ(Peak(mapper.ScreenTrace(0)).millivolts, 5);

    scope.view.m_i64HorzPos = 7'040'000; // up to the start of the buffer
    ComputeScreenWindow(scope, false);
    mapper.MapScreen(scope);
    EXPECT_GT(Peak(mapper.ScreenTrace(0)).millivolts, 900);
}

TEST(TraceMapper, ZoomWindowShowsTheWholeRecordAndTheGridsPartOfIt)
{
    OnBoardInstrument scope;
    scope.view.m_fZoom = true;
    ComputeLayout(scope.layout, true);
    scope.timeBase.i64TimeDiv = 10'000'000; // a tenth of the record
    scope.SetFrame(14'096, 10'000'000, SpikeAt(7048 + 4000));

    TraceMapper mapper;
    mapper.MapScreen(scope);
    mapper.ZoomSamplesToScreen(scope);
    EXPECT_EQ(Peak(mapper.ScreenTrace(0)).millivolts, 0);
    EXPECT_EQ(Peak(mapper.ZoomTrace(0)), (TracePoint{500, 400}));
    EXPECT_EQ(PlaceZoomHandles(scope).left, 275);
    EXPECT_EQ(PlaceZoomHandles(scope).right, 324);
}

} // namespace
} // namespace kiv::test
