#include "analysis/core/measure/engine.h"

#include "unit/analysis/signals.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace kiv
{
namespace
{

using enum MeasType;
using signals::Codes;
using signals::Sine;
using signals::Square;

/// A frame of 1 ns per sample and 1 mV per code.
class Engine : public testing::Test
{
protected:
    Engine()
    {
        engine.SetChannelCount(4);
        engine.EnableStatistics(true, true);
        block.sampleRate = 1'000'000'000;
        block.adcBits = block.resolutionBits = 12;
        block.gainMv.fill(1);
        block.probe.fill(1);
    }

    bool Measure(std::vector<Codes> channels, int step = 1, bool multiPeriod = false)
    {
        block.samples = {};
        block.sampleCount = static_cast<int>(channels.front().size());
        for (int channel = 0; Codes & codes : channels)
        {
            block.samples[channel++] = codes.data();
        }
        engine.SetGate(YbMeasurement::kEveryChannel, 0, block.sampleCount);
        return engine.Calculate(MeasFrame::Of(block), step, multiPeriod);
    }

    void ExpectTexts(std::initializer_list<std::pair<MeasType, std::string_view>> expected, int channel = 0)
    {
        for (const auto& [type, text] : expected)
        {
            EXPECT_EQ(engine.GetValueText(channel, type), text) << YbMeasurement::GetTypeName(type);
        }
    }

    std::vector<MeasType> TypesWithValues(int channel = 0)
    {
        std::vector<MeasType> types;
        for (int index = 0; index < kMeasSlots; ++index)
        {
            if (engine.GetValue(channel, static_cast<MeasType>(index)))
            {
                types.push_back(static_cast<MeasType>(index));
            }
        }
        return types;
    }

    YbMeasurement engine;
    AcqParamBlock block;
};

/// Period 400: low until 100, a ramp of 100 samples, high until 300, a ramp of 50 samples. It rings by 10 % after the
/// rise and 5 % after the fall, and swings the other way by 2 % before the rise and 3 % before the fall.
Codes Trapezoid(int delay)
{
    return signals::Make(1200, [=](int i) {
        const int t = (i + 400 - delay) % 400;
        const int ringing = (t == 201 ? 100 : 0) - (t == 351 ? 50 : 0) - (t == 95 ? 20 : 0) + (t == 295 ? 30 : 0);
        return std::clamp(std::min((t - 100) * 10, (350 - t) * 20), 0, 1000) + ringing;
    });
}

TEST_F(Engine, MeasuresAllTypesOfATrapezoid)
{
    ASSERT_TRUE(Measure({Trapezoid(10), Trapezoid(0)}));
    // Per period the samples sum to 175,060 and their squares to 150,278,800; 174 lie above the middle.
    ExpectTexts({{Frequency, "2.50 MHz"},
                 {Period, "400.00 ns"},
                 {Max, "1.10 V"},
                 {Min, "-50.00 mV"},
                 {High, "1.00 V"},
                 {Low, "0.00 uV"},
                 {Vpp, "1.15 V"},
                 {Amplitude, "1.00 V"},
                 {Vrms, "612.94 mV"},
                 {Mean, "437.00 mV"},
                 {PositiveDuty, "43.50%"},
                 {NegativeDuty, "56.50%"},
                 {PositiveWidth, "174.00 ns"},
                 {NegativeWidth, "226.00 ns"},
                 {RiseTime, "80.00 ns"},
                 {FallTime, "40.00 ns"},
                 {PositiveOvershoot, "10.00%"},
                 {NegativeOvershoot, "5.00%"},
                 {Mid, "500.00 mV"},
                 {CycleVrms, "612.94 mV"},
                 {CycleMean, "437.00 mV"},
                 {RiseDelay, "10.00 ns"},
                 {FallDelay, "10.00 ns"},
                 {RisePreshoot, "2.00%"},
                 {FallPreshoot, "3.00%"},
                 {Phase, "-9.00°"},
                 {PeriodJitter, "---"}});
    ExpectTexts({{RiseDelay, "-10.00 ns"}, {Phase, "9.00°"}}, 1);
}

/// Trapezoid() slowed down: period 4000 over 12,000 samples, so that the edges lie between long steady stretches.
/// The swing before the fall comes long before it, and a lesser one holds until the fall.
Codes SlowTrapezoid(int delay)
{
    return signals::Make(12'000, [=](int i) {
        const int t = (i + 4000 - delay) % 4000;
        const int preshoot = t < 2300 || t >= 2995 ? 0 : (t < 2310 ? 30 : 10);
        const int ringing = (t == 1101 ? 100 : 0) - (t == 3051 ? 50 : 0) - (t == 995 ? 20 : 0) + preshoot;
        return std::clamp(std::min((t - 1000) * 10, (3050 - t) * 20), 0, 1000) + ringing;
    });
}

TEST_F(Engine, MeasuresALongRecordAlikeWhereverItsEdgesFall)
{
    // The scans pass over steady stretches a block at a time. Delaying the signal moves its edges and one-sample
    // spikes across the blocks, but the gate keeps whole periods, so every value must stay as it was and every
    // feature must move with the signal.
    struct Found
    {
        std::optional<double> value;
        std::optional<SampleRange> feature;
    };
    const auto measured = [this] {
        std::vector<Found> found;
        for (int index = 0; index < kMeasSlots; ++index)
        {
            const auto type = static_cast<MeasType>(index);
            found.push_back({engine.GetValue(0, type, MeasStatistic::Raw), engine.GetFeatureRange(0, type)});
        }
        return found;
    };
    ASSERT_TRUE(Measure({SlowTrapezoid(0)}));
    ExpectTexts({{Period, "4.00 us"},
                 {Vrms, "700.82 mV"},
                 {CycleMean, "495.00 mV"},
                 {RiseTime, "80.00 ns"},
                 {PositiveOvershoot, "10.00%"},
                 {NegativeOvershoot, "5.00%"},
                 {RisePreshoot, "2.00%"},
                 {FallPreshoot, "3.00%"}});
    const std::vector expected = measured();

    for (int delay = 1; delay <= 300; ++delay)
    {
        ASSERT_TRUE(Measure({SlowTrapezoid(delay)}));
        const std::vector found = measured();
        for (int index = 0; index < kMeasSlots; ++index)
        {
            const auto& [value, feature] = expected[index];
            const std::string name = YbMeasurement::GetTypeName(static_cast<MeasType>(index));
            ASSERT_EQ(found[index].value.has_value(), value.has_value()) << name << ", delay " << delay;
            if (!value)
            {
                continue;
            }
            // Times come from positions that moved, so they may differ in the last bits.
            EXPECT_NEAR(*found[index].value, *value, 1e-12 * std::abs(*value)) << name << ", delay " << delay;
            const bool wholeGate = feature == SampleRange{0, block.sampleCount};
            const SampleRange moved{feature->start + delay, feature->end + delay};
            EXPECT_EQ(found[index].feature, wholeGate ? *feature : moved) << name << ", delay " << delay;
        }
    }
}

TEST_F(Engine, FindsAPreshootHoweverLongBeforeItsEdge)
{
    // The walk back from the fall passes over blocks; the swing must be found wherever it ends among them.
    for (int lead = 1; lead <= 600; ++lead)
    {
        const int swing = 5000 - lead;
        Measure({signals::Make(6000, [=](int i) {
            if (i < 500 || i >= 5000)
            {
                return 0;
            }
            return 1000 + (i < swing - 10 ? 0 : (i < swing ? 30 : 10));
        })});
        ASSERT_EQ(engine.GetValueText(0, FallPreshoot), "3.00%") << "lead " << lead;
        ASSERT_EQ(engine.GetFeatureRange(0, FallPreshoot), (SampleRange{swing - 11, swing - 11})) << "lead " << lead;
    }
}

TEST_F(Engine, InterpolatesThePeriodOfASine)
{
    Measure({Sine(2000, 78.125, 1500)});
    EXPECT_NEAR(engine.GetValue(0, Frequency).value(), 12.8e6, 5e3);
    EXPECT_NEAR(engine.GetValue(0, CycleVrms).value(), 1.5 / std::sqrt(2), 0.002);
    EXPECT_NEAR(engine.GetValue(0, Amplitude).value(), 3, 0.01);
}

TEST_F(Engine, FindsTheCrestsOfASineThatIsInStepWithTheSampleClock)
{
    for (int count = 1990; count < 2010; ++count)
    {
        Measure({Sine(count, 31.25, 750)});
        EXPECT_NEAR(engine.GetValue(0, High).value(), 0.75, 0.04) << count;
        EXPECT_NEAR(engine.GetValue(0, Low).value(), -0.75, 0.04) << count;
    }
}

TEST_F(Engine, MeasuresOnePeriodExactlyWhateverTheStep)
{
    for (const auto& [period, step] : {std::pair{50, 11}, {100, 1031}, {100, 1}})
    {
        Measure({Square(100'000, period, period / 2)}, step);
        EXPECT_DOUBLE_EQ(engine.GetValue(0, Period).value(), period * 1e-9);
        EXPECT_DOUBLE_EQ(engine.GetValue(0, PositiveWidth).value(), period * 0.5e-9);
        ExpectTexts(
            {{PositiveDuty, "50.00%"}, {NegativeDuty, "50.00%"}, {CycleVrms, "707.11 mV"}, {RiseTime, "0.90 ns"}});
    }
}

TEST_F(Engine, CycleMeanCoversOnePeriodOnly)
{
    Measure({Square(250, 100, 50)});
    ExpectTexts({{Mean, "400.00 mV"}, {CycleMean, "500.00 mV"}, {PositiveOvershoot, "0.00%"}});
    EXPECT_EQ(engine.GetPeriodRange(0), (SampleRange{50, 150}));
}

TEST_F(Engine, FindsAnEdgeFasterThanTheStepAtFullResolution)
{
    Measure({Square(3000, 1000, 500, 0, 1000, 3), Square(3000, 1000, 500)}, 11);
    ExpectTexts({{RiseDelay, "3.00 ns"}, {FallDelay, "3.00 ns"}, {Phase, "-1.08°"}});
}

TEST_F(Engine, ASinglePulseHasOnlyItsOwnWidth)
{
    Measure({Square(140, 100, 30), Square(140, 100, 30, 1000, 0)});
    ExpectTexts({{PositiveWidth, "30.00 ns"}, {NegativeWidth, "---"}, {PositiveDuty, "---"}, {Frequency, "---"}});
    ExpectTexts({{PositiveWidth, "---"}, {NegativeWidth, "30.00 ns"}}, 1);
}

TEST_F(Engine, AFlatSignalHasOnlyLevels)
{
    const std::vector levels{Max, Min, High, Low, Vrms, Mean, Mid, CycleVrms};
    Measure({Codes(10, 1000)}, 3);
    EXPECT_EQ(TypesWithValues(), levels);
    ExpectTexts({{Mean, "1.00 V"}, {Vrms, "1.00 V"}});

    Measure({Codes(1, 5)});
    EXPECT_EQ(TypesWithValues(), levels);

    block.resolutionBits = 8;
    Measure({Square(500, 100, 50, 0, 79)});
    EXPECT_EQ(TypesWithValues(), levels);
}

TEST_F(Engine, KeepsNoValueFromBeforeAFailedPass)
{
    Measure({Square(500, 100, 50)});
    EXPECT_FALSE(Measure({Square(500, 100, 50)}, 501));
    EXPECT_TRUE(TypesWithValues().empty());
    EXPECT_FALSE(Measure({Codes{}}));
    EXPECT_EQ(engine.GetValueText(0, Max, MeasStatistic::Maximum), "---");
    EXPECT_EQ(engine.GetValueText(0, Max, MeasStatistic::Count), "1 ");
}

TEST_F(Engine, HandlesSignalsBeyondTheSmallHistogramAndTheConverter)
{
    Measure({Square(500, 100, 50, -2500, 500)});
    ExpectTexts({{Low, "-2.50 V"}, {High, "500.00 mV"}, {Frequency, "10.00 MHz"}});

    block.resolutionBits = 14;
    Codes spiked = Square(500, 100, 50);
    spiked[70] = 20000;
    Measure({spiked, Codes(500, 20000)});
    ExpectTexts({{Max, "1.00 V"}});
    ExpectTexts({{Max, "---"}, {High, "---"}, {Vpp, "---"}}, 1);
}

TEST_F(Engine, AppliesCalibrationOffsetAndProbes)
{
    block.zeroCode[0] = 100;
    block.gainMv[0] = 2;
    block.baseMv[0] = 30;
    block.offsetVolts[0] = 0.5;
    block.probe[0] = 2000;
    Measure({Square(400, 100, 50, 100, 1100)});
    // -0.47 V and 1.53 V at the input.
    ExpectTexts({{Low, "-940.00 V"}, {High, "3060.00 V"}, {Vpp, "4000.00 V"}, {Vrms, "2263.54 V"}});

    block.gainMv[0] = 3; // 0 V now lies between two codes
    Measure({Codes(10, 257)});
    ExpectTexts({{Vrms, "2.00 V"}});

    block.gainMv[0] = 2;
    block.probe[0] = 1;
    block.probeType[0] = 1;
    block.probeCurrent[0] = 100'000;
    Measure({Square(400, 100, 50, 100, 1100)});
    ExpectTexts({{Low, "-4.70 A"}, {Amplitude, "20.00 A"}, {Vrms, "11.32 A"}});
}

TEST_F(Engine, MeasuresInterpolatedValuesWhileTheScreenShowsThem)
{
    std::array<std::int32_t, 900> wide{};
    std::ranges::transform(Square(900, 100, 25), wide.begin(), [](int code) { return code * 1000 + 500; });
    block.interpolated[0] = wide.data();
    block.interpFactor = 10;
    block.viewFlags = AcqParamBlock::kInterpolated;
    Measure({Codes(400, 0)});
    ExpectTexts({{Frequency, "100.00 MHz"},
                 {Min, "500.00 uV"},
                 {Mean, "250.50 mV"},
                 {Amplitude, "1.00 V"},
                 {Vrms, "500.25 mV"}});
}

TEST_F(Engine, FindsTheEdgesOfInterpolatedValuesWhereverTheyFall)
{
    // Interpolated values are scanned a block at a time as well, in samples of their own width.
    block.interpFactor = 10;
    block.viewFlags = AcqParamBlock::kInterpolated;
    for (int delay = 0; delay < 300; ++delay)
    {
        std::array<std::int32_t, 900> wide{};
        std::ranges::generate(wide, [delay, i = 0]() mutable {
            const int at = i++;
            return (at >= 300 + delay && at < 600 + delay ? 1000 : 0) * 1000 + 500;
        });
        block.interpolated[0] = wide.data();
        Measure({Codes(900, 0)});
        ASSERT_EQ(engine.GetFeatureRange(0, RiseTime), (SampleRange{299 + delay, 300 + delay})) << "delay " << delay;
        ASSERT_EQ(engine.GetFeatureRange(0, FallTime), (SampleRange{599 + delay, 600 + delay})) << "delay " << delay;
    }
}

TEST_F(Engine, RefersDelaysOnlyToMeasuredPartners)
{
    const std::vector channels(4, Square(500, 100, 50));
    Measure(channels);
    ExpectTexts({{RiseDelay, "0.00 ns"}, {Phase, "0.00°"}});
    ExpectTexts({{RiseDelay, "---"}}, 2);

    engine.SetPartner(2, 3);
    block.frameFlags = 0b10;
    Measure(channels);
    ExpectTexts({{RiseDelay, "---"}, {Phase, "---"}});
    ExpectTexts({{RiseDelay, "0.00 ns"}}, 2);

    block.frameFlags = 0;
    block.adcBits = 16;
    Measure(channels);
    EXPECT_TRUE(TypesWithValues(1).empty() && TypesWithValues(3).empty());
    ExpectTexts({{RiseDelay, "---"}, {Frequency, "10.00 MHz"}});
}

TEST_F(Engine, MultiPeriodModeGivesMeanPeriodAndJitter)
{
    Codes codes(500, 0);
    for (const int edge : {50, 148, 252, 350})
    {
        std::fill_n(codes.begin() + edge, 40, 1000);
    }
    Measure({codes}, 1, true);
    ExpectTexts({{Frequency, "10.00 MHz"}, {PeriodJitter, "6.00 ns"}});
}

TEST_F(Engine, StatisticsSlideWhileExtremesStay)
{
    engine.SetHistoryDepth(YbMeasurement::kEveryChannel, 2);
    for (const int level : {900, 100, 300})
    {
        Measure({Codes(10, static_cast<std::int16_t>(level))});
    }
    const auto text = [this](MeasStatistic statistic) { return engine.GetValueText(0, Mean, statistic); };
    EXPECT_EQ(text(MeasStatistic::Maximum), "900.00 mV");
    EXPECT_EQ(text(MeasStatistic::Minimum), "100.00 mV");
    EXPECT_EQ(text(MeasStatistic::Average), "200.00 mV");
    EXPECT_EQ(text(MeasStatistic::StdDev), "100.00 mV");

    engine.ResetStatistics();
    engine.EnableStatistics(true, false);
    Measure({Codes(10, 500)});
    EXPECT_EQ(text(MeasStatistic::Maximum), "500.00 mV");
    EXPECT_EQ(text(MeasStatistic::Average), "---");
}

TEST(MeasStatistics, SteadyValuesHaveNoDeviationWhateverCameBefore)
{
    MeasStatistics statistics;
    statistics.StartAveraging(100);
    for (const double value : {2.1e9, 123'456'789.0, 20.0})
    {
        for (int i = 0; i < 100; ++i)
        {
            statistics.Add(value);
        }
        EXPECT_EQ(statistics.Average(), value);
        EXPECT_EQ(statistics.StdDev(), 0);
    }
}

TEST_F(Engine, GivesOnlyFiniteValuesForAnyNoiseGateAndStep)
{
    std::mt19937 random(1);
    const auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    for (int round = 0; round < 300; ++round)
    {
        const int range = 1 << (1 + below(16));
        Codes codes = signals::Make(1 + below(60), [&](int) { return below(range) - range / 2; });
        block.samples = {codes.data(), codes.data()};
        block.sampleCount = static_cast<int>(codes.size());
        block.resolutionBits = 8 + below(9);
        block.gainMv[1] = below(2);
        engine.SetGate(YbMeasurement::kEveryChannel, below(10), below(100) - 10);
        engine.Calculate(MeasFrame::Of(block), 1 + below(5), below(4) == 0);
        for (const int channel : {0, 1})
        {
            for (const MeasType type : TypesWithValues(channel))
            {
                ASSERT_TRUE(std::isfinite(engine.GetValue(channel, type).value()));
            }
        }
    }
}

} // namespace
} // namespace kiv
