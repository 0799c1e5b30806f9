#include "instrument/sample_rate.h"

#include "unit/support/instruments.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

constexpr std::int64_t kMicrosecond = 1'000'000;

TEST(SampleRate, TakesTheNextLowerRateOfTheModel)
{
    struct Case
    {
        ModelCode model;
        std::int64_t division;
        std::int32_t depth;
        std::int64_t rate;
    };
    using enum ModelCode;
    for (const Case& c : {Case{Software512K, 5 * kMicrosecond, 2000, 40'000'000},
                          {Software512K, 100 * kMicrosecond, 8000, 4'000'000}, // as 5000 samples, and no 5 MS/s
                          {Software512K, 2000, 512'000, 100'000'000},
                          {Software50Ms, 2000, 2000, 50'000'000},
                          {Software512K, kPicosecondsPerSecond, 500, 100},
                          {OnBoard64M, 100'000 * kMicrosecond, 64'000'000, 50'000'000}})
    {
        DetectedInstrument instrument(c.model);
        EXPECT_EQ(SelectSampleRate(instrument, instrument.hardware, c.division, c.depth), c.rate) << c.depth;
    }
}

TEST(SampleRate, ASingleUnitInterleavesAtItsTopRateWithAChannelOff)
{
    SoftwareCalInstrument instrument;
    instrument.SetFrame(2048, 100'000'000);
    EXPECT_FALSE(IsFrameInterleaved(instrument));

    instrument.KvTrig.SetChannelOn(1, false);
    EXPECT_TRUE(IsFrameInterleaved(instrument));
    EXPECT_TRUE(IsHighRateSingleChannel(instrument));

    instrument.KvTrig.type = TriggerType::Video;
    EXPECT_FALSE(IsHighRateSingleChannel(instrument));

    instrument.KvTrig.equivalentTime = 1;
    EXPECT_FALSE(IsFrameInterleaved(instrument));
}

TEST(SampleRate, AnOnBoardStackSharesBuffersOnlyWhenEveryUnitHasAChannelOff)
{
    OnBoardInstrument instrument(2);
    const auto& samples = instrument.frame.m_AcqBlock.samples;
    instrument.timeBase.i64TimeDiv = 100'000'000;
    instrument.KvTrig.SetChannelOn(0, false);
    AttachSampleBuffers(instrument);
    EXPECT_EQ(samples[1], samples[0] + SampleBuffers::kInitialHalf);

    instrument.KvTrig.SetChannelOn(3, false);
    AttachSampleBuffers(instrument);
    EXPECT_EQ(samples[1], samples[0]);
    EXPECT_EQ(samples[3], samples[2]);
    EXPECT_EQ(samples[4], nullptr);

    instrument.timeBase.i64TimeDiv = 50'000'000;
    EXPECT_FALSE(IsHighRateSingleChannel(instrument));
}

TEST(SampleRate, KeepsTheTriggerPositionWithinTheRecord)
{
    SoftwareCalInstrument instrument; // 25 ns per sample
    const auto positionAt = [&](std::int64_t time) {
        instrument.KvTrig.positionPs = time;
        UpdateTriggerPosition(instrument, instrument.hardware, instrument.shell, Of::View);
        return instrument.timeBase.iNewTrPos;
    };
    EXPECT_EQ(positionAt(kPicosecondsPerSecond * 100), 999);
    EXPECT_EQ(positionAt(-kPicosecondsPerSecond), -1000);
    EXPECT_EQ(positionAt(12'500'000), 500);
    EXPECT_DOUBLE_EQ(GetTriggerPositionPercent(instrument), 75.0);

    instrument.KvTrig.recordLength = 512'000;
    EXPECT_EQ(positionAt(-kPicosecondsPerSecond), -32'000);
    EXPECT_EQ(positionAt(kPicosecondsPerSecond), 479'999);
}

TEST(SampleRate, LimitsTheDelayToTheModelsMemoryWhileRunning)
{
    SoftwareCalInstrument instrument;
    instrument.SetFrame(2048, 1'000'000);
    instrument.KvTrig.SetDelayed(true);
    instrument.KvTrig.delayPs = kPicosecondsPerSecond;
    UpdateTriggerPosition(instrument, instrument.hardware, instrument.shell, Of::Record);
    EXPECT_EQ(instrument.KvTrig.delayPs, 512'000 * kMicrosecond);
}

TEST(SampleRate, DecimationFollowsTheRecordLength)
{
    SoftwareCalInstrument instrument;
    for (const auto& [length, factor, buffer] : {std::array{500, 128, 512}, {3000, 32, 2048}, {512'000, 1, 65536}})
    {
        instrument.KvTrig.recordLength = length;
        UpdateDecimation(instrument, instrument.shell);
        EXPECT_EQ(instrument.timeBase.iSecBlock, factor);
        EXPECT_EQ(instrument.KvTrig.bufferLength, buffer);
    }

    instrument.KvTrig.equivalentTime = 1;
    instrument.KvTrig.SetSlope(TriggerSlope::Alternate);
    UpdateDecimation(instrument, instrument.shell);
    EXPECT_EQ(instrument.KvTrig.bufferLength, 512 * 50);
    EXPECT_EQ(instrument.KvTrig.Slope(), TriggerSlope::Rising);
    EXPECT_EQ(instrument.shell.Count(UM_SET_MODE), 1);
}

TEST(ModelSetup, OffersTheModelsRecordLengthsAndReplacesOthers)
{
    struct Case
    {
        ModelCode model;
        int units;
        std::int32_t longest;
        std::int32_t stored;
        std::int32_t chosen;
    };
    using enum ModelCode;
    for (const Case& c : {Case{Demo, 1, 64'000, 512'000, 64'000},
                          {Software2M, 1, 2'000'000, 10'000, 2000},
                          {OnBoard10K, 1, 10'000, 50'000, 10'000},
                          {OnBoard64M, 1, 64'000'000, 64'000'000, 64'000'000},
                          {OnBoard64M, 2, 25'000'000, 64'000'000, 10'000},
                          {OnBoard64M, 6, 10'000'000, 50'000, 50'000}})
    {
        DetectedInstrument instrument(c.model, c.units);
        instrument.KvTrig.recordLength = c.stored;
        OfferRecordLengths(instrument);
        EXPECT_EQ(instrument.timeBase.RecordLengths().back(), c.longest);
        EXPECT_EQ(instrument.KvTrig.recordLength, c.chosen);
    }
}

TEST(ModelSetup, TheWeakestUnitDecidesForTheStack)
{
    Instrument instrument;
    instrument.devices.m_DevRec[0].SetModelName("Model-A2");
    instrument.devices.m_DevRec[1].SetModelName("Model-E1");
    ClassifyUnits(instrument, std::array{ModelCode::OnBoard64M, ModelCode::OnBoard10K});

    EXPECT_EQ(instrument.devices.m_iModelCode, ModelCode::OnBoard10K);
    EXPECT_EQ(instrument.timeBase.m_iRollThreshold, 250);
    EXPECT_FALSE(instrument.devices.m_fHiResCapable);
    EXPECT_FALSE(instrument.devices.m_fModelSuffixEF[0]);
    EXPECT_TRUE(instrument.devices.m_fModelSuffixEF[1]);
}

} // namespace
} // namespace kiv::test
