#include "acquisition/core/averaging.h"
#include "unit/acquisition/test_scope.h"
#include "unit/support/instruments.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

constexpr std::int64_t kRate = 1'000'000;
constexpr std::int64_t kPeriodPs = 1'000'000;

/// The first sample after each of the flat frames.
std::vector<int> MeansOf(int sampleCount, int frames, std::initializer_list<int> levels)
{
    OnBoardInstrument instrument;
    instrument.acquire.iAverage = frames;
    FrameAverager averager;
    std::vector<int> means;
    for (const int level : levels)
    {
        instrument.SetFrame(sampleCount, kRate, [&](int, int) { return level; });
        averager.AverageFrames(instrument);
        means.push_back(instrument.frame.m_AcqBlock.samples[0][0]);
    }
    return means;
}

TEST(Averaging, ShortFramesDropOutOfTheRing)
{
    EXPECT_THAT(MeansOf(1000, 2, {100, 200, 600, 600}), ElementsAre(100, 150, 400, 600));
}

TEST(Averaging, LongFramesWeighByTheCountBeforeThem)
{
    EXPECT_THAT(MeansOf(20'000, 4, {900, 100, 300, 500, 700, 800}), ElementsAre(900, 100, 200, 300, 400, 500));
}

TEST(Averaging, ShiftsByFractionsOfASampleAndRepeatsTheEdges)
{
    for (const auto& [offsetPs, first, middle, last] :
         {std::tuple(-kPeriodPs * 5 / 4, 125, 5125, 9900), std::tuple(kPeriodPs * 5 / 4, 0, 4875, 9775)})
    {
        OnBoardInstrument instrument;
        instrument.SetFrame(100, kRate, [](int, int index) { return 100 * index; });
        AcqParamBlock& block = instrument.frame.m_AcqBlock;
        block.triggerOffsetPs[0] = offsetPs;
        FrameAverager().AverageFrames(instrument);
        EXPECT_THAT((std::array{block.samples[0][0], block.samples[0][50], block.samples[0][99]}),
                    ElementsAre(first, middle, last));
        EXPECT_EQ(block.triggerOffsetPs[0], 0);
    }
}

TEST(Averaging, AnInterpolatedFrameIsAveragedOnTheScreenOnly)
{
    OnBoardInstrument instrument;
    AcqParamBlock& block = instrument.frame.m_AcqBlock;
    FrameAverager averager;
    for (const int level : {1000, 3000})
    {
        instrument.SetFrame(100, kRate, [&](int, int) { return level; });
        block.viewFlags |= AcqParamBlock::kInterpolated;
        block.interpFirst = 200;
        block.interpLast = 600;
        instrument.frame.m_pInterp[0].fill(level * 1000);
        averager.AverageFrames(instrument);
    }
    EXPECT_EQ(instrument.frame.m_pInterp[0][400], 2'000'000);
    EXPECT_EQ(block.samples[0][50], 3000);
}

TEST(Envelope, WidensUntilItsLengthIsReached)
{
    OnBoardInstrument instrument;
    instrument.acquire.iEnvelope = 3;
    FrameEnvelope envelope;
    std::vector<std::pair<int, int>> pairs;
    for (const int level : {10, 30, -20, 5})
    {
        instrument.SetFrame(100, kRate, [&](int, int) { return level; });
        envelope.EnvelopeFrames(instrument);
        pairs.emplace_back(instrument.frame.m_AcqBlock.samples[1][98], instrument.frame.m_AcqBlock.samples[1][99]);
    }
    EXPECT_THAT(pairs, ElementsAre(std::pair(10, 10), std::pair(30, 10), std::pair(30, -20), std::pair(5, 5)));
}

TEST(Averaging, QuietensNoiseAndKeepsAFastEdgeOnTheTrigger)
{
    for (const std::string_view model : {kOnBoard, kSoftware})
    {
        SCOPED_TRACE(model);
        TestScope scope(OneUnit(model, "sine frequency=5MHz amplitude=1V", "dc level=0 noise=50mV"));
        scope.timeBase.i64TimeDiv = 50'000'000;
        scope.channels.i64VoltThres[0] = 0;
        scope.Capture(1);
        const double noise = scope.TraceOf(1).Swing();

        scope.acquire.iTrCapture = AcquireMode::Average;
        scope.Capture(20);
        EXPECT_LT(scope.TraceOf(1).Swing(), noise / 2);
        EXPECT_NEAR(scope.TraceOf(0).Swing(), 1000, 60);
        EXPECT_NEAR(scope.TraceOf(0).atTrigger, 0, 30);
    }
}

TEST(Averaging, StartsOverWhenTheRangeChanges)
{
    TestScope scope(OneUnit(kOnBoard, "sine frequency=100kHz amplitude=1V"));
    scope.acquire.iTrCapture = AcquireMode::Average;
    scope.acquire.iAverage = 64;
    scope.Capture(64);

    scope.channels.imvVoltDiv[0] = 500;
    Guarded<std::vector<double>> swings;
    scope.onFrame = [&] { swings.Update([swing = scope.TraceOf(0).Swing()](auto& list) { list.push_back(swing); }); };
    scope.Capture(1);
    EXPECT_NEAR(swings.Get().front(), 1000, 80);
}

} // namespace
} // namespace kiv::test
