#include "unit/support/remote_bench.h"

#include "base/parse.h"
#include "base/text.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::Each;
using testing::SizeIs;

TEST(MeasureCommands, EachQueryReadsItsTypeOfTheDataSource)
{
    RemoteBench bench(kOnBoard);
    bench.commands.m_iDataSourceCh = 1;
    const std::pair<std::string_view, MeasType> queries[] = {
        {"MEASUREMENT:FREQ?", MeasType::Frequency},
        {"MEAS:FREQUENCY?", MeasType::Frequency},
        {"MEAS:DUTY?", MeasType::Period},
        {"MEAS:POSDUTY?", MeasType::PositiveDuty},
        {"MEASUREMENT:RIS?", MeasType::RiseTime},
        {"MEAS:VAMP?", MeasType::Amplitude},
        {"MEAS:PHASEDELAY?", MeasType::Phase},
        {"MEAS:CYCLEVMEAN?", MeasType::CycleMean},
        {"MEAS:FALLPRESHOOT?", MeasType::FallPreshoot},
    };
    for (const auto& [query, type] : queries)
        EXPECT_EQ(bench.Reply(query), Format("CH2 type %d", type)) << query;
}

TEST(MeasureCommands, TypeCommandsFillEitherList)
{
    RemoteBench bench(kOnBoard);
    bench.commands.m_iDataSourceCh = 1;
    const auto amplitude = MeasListEntry::OfChannel(2507, 1);
    for (const std::string_view argument : {"VAMPLITUDE", "VAMP", "VAMPX", "vamp"})
    {
        bench.measure.iMeasure[0] = {};
        bench.Ask("MEAS:MEAS1:TYPE " + std::string(argument));
        EXPECT_EQ(bench.measure.iMeasure[0], amplitude) << argument;
    }
    EXPECT_EQ(bench.Reply("MEAS:MEAS1:TYPE?"), "Amplitude");
    EXPECT_EQ(bench.Reply("MEAS:MEAS1:TYPE ?"), "Amplitude");
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Measure);

    bench.Ask("MEAS:MEAS1:TYPE? ");
    bench.Ask("MEAS:MEAS1:TYPE BOGUS");
    EXPECT_EQ(bench.measure.iMeasure[0], amplitude);
    bench.Ask("MEAS:MEAS1:TYPE NONE");
    EXPECT_TRUE(bench.measure.iMeasure[0].IsEmpty());
    EXPECT_EQ(bench.Reply("MEAS:MEAS1:TYPE?"), "(none)");

    bench.Ask("MEAS:MEASTAG2:TYPE VPP");
    bench.Ask("MEAS:MEAS9:TYPE VPP");
    bench.Ask("MEAS:MEAS0:TYPE VPP");
    EXPECT_EQ(bench.measure.iMeasureTag[1], MeasListEntry::OfChannel(2506, 1));
    EXPECT_EQ(bench.measure.iMeasure, MeasList{});
    EXPECT_EQ(bench.Reply("MEAS:MEASTAG2:TYPE?"), "Vpp");
}

/// A square wave of 100 samples per period, 0 and 1 V, at 1 GS/s: 10 MHz.
struct SquareFrame : RemoteBench
{
    SquareFrame() : RemoteBench(kOnBoard)
    {
        AcqParamBlock& block = frame.m_AcqBlock;
        block.sampleRate = 1'000'000'000;
        timeBase.m_i64SamplePeriod = 1000;
        timeBase.i64TimeDiv = 1'000'000'000; // 1 us per division
        block.trigger.recordLength = 10'000;
        block.triggerOffsetPs = {};
        block.viewFlags = AcqParamBlock::kFramePresent;
        for (const int channel : {0, 1})
        {
            block.zeroCode[channel] = 0;
            block.gainMv[channel] = 10;
            block.baseMv[channel] = 0;
            block.offsetVolts[channel] = 0;
            block.probe[channel] = 1;
            const std::span<std::int16_t> codes = block.Samples(channel);
            for (std::size_t i = 0; i < codes.size(); ++i)
                codes[i] = static_cast<std::int16_t>(i % 100 < 50 ? 100 : 0);
        }
        block.firstSample = block.sampleCount / 2 - 5000;
        block.lastSample = block.sampleCount / 2 + 5000;
        display.fSinX = false;
    }

    std::vector<std::string_view> Fields(std::string_view command)
    {
        reply = Reply(command);
        return Split(reply, ',');
    }

    std::string reply;
};

TEST(MeasureCommands, AllMeasuresEveryTypeOverTheChosenRange)
{
    SquareFrame bench;
    for (const std::string_view command : {"MEAS:ALL?", "MEAS:ALL? WAVEFORM", "MEAS:ALL?   waveform"})
    {
        const std::vector<std::string_view> fields = bench.Fields(command);
        ASSERT_THAT(fields, SizeIs(27)) << bench.reply;
        EXPECT_EQ(fields[0], "10.00 MHz") << command;
        EXPECT_EQ(fields[6], "1.00 V") << command; // Vpp
        EXPECT_EQ(fields[10], "50.00%") << command;
        EXPECT_EQ(fields[25], "0.00\xB0") << command; // phase, with the degree sign of code page 1252
        EXPECT_EQ(fields[26], "---");
    }

    // Between the cursors, in either order: ten periods.
    bench.cursors.i64CsrTime = {-5'000'000, 5'000'000};
    const std::string ordered = bench.Reply("MEAS:ALL? CURSOR");
    bench.cursors.i64CsrTime = {5'000'000, -5'000'000};
    EXPECT_EQ(bench.Reply("MEAS:ALL? CURSOR"), ordered);
    EXPECT_TRUE(ordered.starts_with("10.00 MHz")) << ordered;
}

TEST(MeasureCommands, AllAnswersWhatStandsInItsWay)
{
    SquareFrame bench;
    bench.frame.m_AcqBlock.frameFlags |= 1;
    EXPECT_THAT(bench.Fields("MEAS:ALL?"), Each(testing::Eq("---")));
    EXPECT_THAT(bench.Fields("MEAS:ALL?"), SizeIs(27));

    bench.logger.m_fLogLoaded = true;
    EXPECT_EQ(bench.Reply("MEAS:ALL?"), "Waveform Invalid");
    bench.logger.m_fLogLoaded = false;
    bench.frame.m_AcqBlock.viewFlags = 0;
    EXPECT_EQ(bench.Reply("MEAS:ALL?"), "Waveform Invalid");

    bench.frame.m_AcqBlock.viewFlags = AcqParamBlock::kFramePresent;
    bench.frame.m_AcqBlock.trigger.recordLength = 500;
    bench.timeBase.i64TimeDiv = 10; // seconds per division
    EXPECT_EQ(bench.Reply("MEAS:ALL?"), "Waveform Depth Error");
}

TEST(MeasureCommands, AllInterpolatesAShortRange)
{
    SquareFrame bench;
    bench.display.fSinX = true;
    bench.cursors.i64CsrTime = {-100'000, 100'000}; // two periods in 200 samples
    const std::vector<std::string_view> fields = bench.Fields("MEAS:ALL? CURSOR");
    ASSERT_THAT(fields, SizeIs(27));
    EXPECT_EQ(fields[0], "10.00 MHz") << bench.reply;

    // A channel without samples has nothing to interpolate.
    bench.frame.m_AcqBlock.samples[0] = nullptr;
    EXPECT_THAT(bench.Fields("MEAS:ALL? CURSOR"), Each(testing::Eq("---")));
}

TEST(MeasureCommands, AllInterpolatesJustTheShortRangeAndThePartnerAlike)
{
    // 150 samples on a screen that is not interpolated, since 400 is no multiple of them. Both channels are flat but
    // for a pulse of 1 V over the 10 samples from the fifth one of the range on.
    SquareFrame bench;
    bench.display.fSinX = true;
    AcqParamBlock& block = bench.frame.m_AcqBlock;
    block.lastSample = block.firstSample + 150;
    for (const int channel : {0, 1})
    {
        const std::span<std::int16_t> codes = block.Samples(channel);
        std::ranges::fill(codes, std::int16_t{0});
        std::fill_n(codes.begin() + block.firstSample + 5, 10, std::int16_t{100});
    }
    const std::vector<std::string_view> fields = bench.Fields("MEAS:ALL?");
    ASSERT_THAT(fields, SizeIs(27));
    EXPECT_GT(LeadingDouble(fields[2]), 0.9) << bench.reply;        // Max., with the kernel's overshoot
    EXPECT_NEAR(LeadingDouble(fields[12]), 10, 0.5) << bench.reply; // +Width, ns
    EXPECT_EQ(fields[21], "0.00 ns") << bench.reply;                // Rise Delay
    EXPECT_EQ(fields[22], "0.00 ns") << bench.reply;                // Fall Delay
}

TEST(MeasureCommands, AllOnAnInterpolatedScreenMeasuresTheValuesTheScreenShows)
{
    // The screen's 400 values, four to a sample, hold two periods of a square of 50 samples (20 MHz); the values
    // before them hold a level of 5 V.
    SquareFrame bench;
    AcqParamBlock& block = bench.frame.m_AcqBlock;
    block.viewFlags |= AcqParamBlock::kInterpolated;
    block.interpFirst = 200;
    block.interpLast = 600;
    block.interpFactor = 4;
    for (const int channel : {0, 1})
    {
        InterpolatedValues& values = bench.frame.m_pInterp[channel];
        for (int i = 0; i < std::ssize(values); ++i)
            values[i] = i < 200 ? 500'000 : (i - 200) % 200 < 100 ? 100'000 : 0;
        block.interpolated[channel] = values.data();
    }
    const std::vector<std::string_view> fields = bench.Fields("MEAS:ALL?");
    ASSERT_THAT(fields, SizeIs(27));
    EXPECT_EQ(fields[0], "20.00 MHz") << bench.reply;
    EXPECT_EQ(fields[2], "1.00 V") << bench.reply;
    EXPECT_EQ(fields[10], "50.00%") << bench.reply;
}

} // namespace
} // namespace kiv::test
