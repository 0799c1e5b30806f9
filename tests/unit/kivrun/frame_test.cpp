#include "unit/kivrun/scope.h"

#include <numbers>
#include <numeric>

namespace kiv::test
{
namespace
{

constexpr double kTwoPi = 2 * std::numbers::pi;

std::string UnitWith(std::string_view lines, std::string_view model = "0x7A53")
{
    return "[unit]\nmodel = " + std::string(model) + "\n" + std::string(lines) + "\n";
}

double MeanCode(std::span<const std::int16_t> codes)
{
    return std::accumulate(codes.begin(), codes.end(), 0.0) / static_cast<double>(codes.size());
}

TEST(DemoFrames, SineHasItsVoltagePeriodAndTriggerPoint)
{
    Scope scope("");
    ASSERT_FALSE(scope.hardware.KivHasHw());
    SendDemoGenerators(scope.hardware,
                       {{{.frequencyHz = 25'000, .levelMv = 100, .amplitudeMv = 2000, .special = DemoSpecial::None}}});
    scope.levelMv = 600; // half the peak above the middle: a twelfth of a period
    scope.trigger.positionPs = 30'000'000;

    const Trace trace = scope.Capture();

    EXPECT_FALSE(scope.block.IsAutoTriggered());
    EXPECT_LT(trace.LargestErrorFrom([](double t) { return 0.1 + std::sin(kTwoPi * (25e3 * t + 1.0 / 12)); }), 0.0006);
}

TEST(DemoFrames, EveryShapeAndSpecialStaysWithinItsAmplitude)
{
    Scope scope("");
    for (int waveform = 0; waveform < 5; ++waveform)
    {
        for (int special = 0; special < 5; ++special)
        {
            for (const int hertz : {-5, 0, 50'000})
            {
                SCOPED_TRACE(testing::Message() << waveform << " " << special << " " << hertz);
                const DemoGenBlock block{
                    .frequencyHz = hertz, .waveform = DemoWaveform{waveform}, .special = DemoSpecial{special}};
                SendDemoGenerators(scope.hardware, {block, block});
                const Trace trace = scope.Capture();
                const bool flat =
                    block.waveform == DemoWaveform::Ground || (hertz <= 0 && block.waveform != DemoWaveform::Tv);
                EXPECT_NEAR(trace.Maximum(), flat ? 0 : 0.75, 0.015);
                EXPECT_NEAR(trace.Minimum(), flat ? 0 : -0.75, 0.015);
            }
        }
    }
}

TEST(DemoFrames, DutySetsTheTimeAboveTheMiddle)
{
    Scope scope("");
    for (const DemoWaveform waveform : {DemoWaveform::Sine, DemoWaveform::Square, DemoWaveform::Triangle})
    {
        SendDemoGenerators(
            scope.hardware,
            {{{.frequencyHz = 50'000, .waveform = waveform, .special = DemoSpecial::Duty, .dutyPercent = 20}}});
        const Trace trace = scope.Capture();
        EXPECT_NEAR(std::ranges::count_if(trace.volts, [](double v) { return v > 0; }), 400, 15);
    }
}

TEST(DemoFrames, SignalAboveNyquistDoesNotAliasToDc)
{
    Scope scope("");
    scope.sampleRate = 40'000; // 1.28 MHz is exactly 32 periods per sample
    const Trace trace = scope.Capture();
    EXPECT_GT(trace.Maximum() - trace.Minimum(), 1.4);
}

TEST(UnitFrames, SineComesBackThroughTheProgramsConversion)
{
    struct Case
    {
        std::string_view model;
        std::string_view more;
        std::int64_t rate;
        int hiddenChannel;
    };
    for (const Case& c : std::initializer_list<Case>{{"0x7A53", "", 50'000'000, -1},
                                                     {"0x7A41", "", 500'000'000, -1},
                                                     {"0xABCD", "", 10'000'000, -1},
                                                     {"0xABCC", "", 50'000'000, 1},
                                                     {"0xABCE", "variant = yes", 40'000'000, -1},
                                                     {"0xABCF", "variant = yes", 100'000'000, 1},
                                                     {"0xABCE", "variant = yes", 100'000'000, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.model << " at " << c.rate);
        const int channel = c.hiddenChannel == 0 ? 1 : 0;
        const std::string key = channel == 0 ? "ch1" : "ch2";
        Scope scope(UnitWith(key + " = sine frequency=1MHz amplitude=12V offset=1V\n" + std::string(c.more), c.model));
        if (c.hiddenChannel >= 0)
            scope.trigger.SetChannelOn(c.hiddenChannel, false);
        scope.trigger.SetSourceChannel(channel);
        scope.trigger.SetSlope(TriggerSlope::Falling);
        scope.trigger.positionPs = -2'200'000;
        scope.sampleRate = c.rate;
        scope.levelMv = 100;

        const Trace trace = scope.Capture(channel);

        EXPECT_FALSE(scope.block.IsAutoTriggered());
        EXPECT_GT(scope.block.sampleCount, scope.block.RecordLength());
        // A code is 0.05 V (0.08 V on board); a sample's time off would be up to 0.4 V.
        EXPECT_LT(trace.LargestErrorFrom([](double t) { return 1 - 6 * std::sin(kTwoPi * 1e6 * t); }), 0.28);
    }
}

TEST(UnitFrames, DelayMovesTheRecordBehindTheTrigger)
{
    Scope scope(UnitWith("ch1 = edges active=5V period=80ms at=1ms,3ms"));
    scope.trigger.SetDelayed(true);
    scope.trigger.delayPs = 2'200'000'000;
    scope.levelMv = 250;
    const Trace trace = scope.Capture();
    EXPECT_TRUE(scope.block.IsDelayedFrame());
    EXPECT_NEAR(trace.At(1.9998e-3), 5, 0.2);
    EXPECT_NEAR(trace.At(2.0002e-3), 0, 0.2);
}

TEST(UnitFrames, DeepestRecordOfThe512KModelTriggersAtASixteenth)
{
    Scope scope(UnitWith("ch1 = edges active=5V period=80ms at=1ms,3ms", "0xABCE"));
    scope.trigger.recordLength = 512'000;
    scope.trigger.bufferLength = 65536;
    scope.levelMv = 250;
    scope.Capture();
    const std::span<const std::int16_t> codes = scope.block.Samples(0);
    EXPECT_EQ(codes.size(), 524'288u);
    EXPECT_EQ(std::ranges::find_if(codes, [](int code) { return code > 20; }) - codes.begin(), 32768);
}

TEST(UnitFrames, LikeFramesHaveTheSameSettings)
{
    Scope scope(UnitWith("ch1 = sine frequency=10kHz"));
    scope.Capture();
    const AcqParamBlock first = scope.block;
    scope.Capture();
    EXPECT_TRUE(HasSameSettings(first, scope.block));
    EXPECT_EQ(first.trigger, scope.trigger);
    EXPECT_EQ(first.probe[1], 10);
}

TEST(UnitFrames, CouplingAndBandwidthRelaysActOnTheSignal)
{
    Scope scope(UnitWith("ch1 = sine frequency=20MHz amplitude=8V offset=3V"));
    scope.sampleRate = 500'000'000;
    scope.hardware.KivRelay(0, Relay::DcCoupling1, 0);
    scope.hardware.KivRelay(0, Relay::Bandwidth1, 1);
    const auto threeDecibelsDown = [](double t) { return 4 / std::sqrt(2) * std::sin(kTwoPi * 20e6 * t); };
    EXPECT_LT(scope.Capture().LargestErrorFrom(threeDecibelsDown), 0.2);
}

TEST(OnBoardFrames, CodesFollowTheResolutionAndClip)
{
    Scope scope(UnitWith("ch1 = sine frequency=10kHz amplitude=100V"));
    for (const auto& [bits, lowest, highest] :
         {std::array{8, -2048, 2032}, {12, -2048, 2047}, {14, -8192, 8191}, {16, -32768, 32767}})
    {
        SendValue(scope.hardware, SettingCode::AdcBits, bits);
        scope.Capture();
        const auto [minimum, maximum] = std::ranges::minmax(scope.block.Samples(0));
        EXPECT_EQ(minimum, lowest);
        EXPECT_EQ(maximum, highest);
        EXPECT_EQ(std::ranges::all_of(scope.block.Samples(0), [](int code) { return code % 16 == 0; }), bits == 8);
    }
}

TEST(OnBoardFrames, OffsetAndGroundMoveTheConvertersRange)
{
    Scope scope(UnitWith("ch1 = dc level=44V"));
    scope.state.channels.iGnd[0] = 0;
    SendOffsets(scope.hardware, {-3'000'000});
    EXPECT_NEAR(scope.Capture().At(0), 44 - 30, 0.2); // 7 divisions above the ground
    EXPECT_EQ(scope.block.offsetVolts[0], -3);
}

TEST(OnBoardFrames, PeakDetectCatchesGlitchesAndHighResolutionAveragesThem)
{
    Scope scope(UnitWith("ch1 = square frequency=1MHz amplitude=8V offset=4V duty=10%"));
    scope.sampleRate = 100'000;
    EXPECT_LT(scope.Capture(0, kReadHighResolution).LargestErrorFrom([](double) { return 0.8; }), 0.04);

    scope.hardware.SetRig(UnitWith("ch1 = edges active=8V period=1ms at=0,50ns"));
    scope.trigger.SetFlag(TriggerRecord::kPeakCapture, true);
    EXPECT_NEAR(std::ranges::count_if(scope.Capture().volts, [](double v) { return v > 7.5; }), 100, 1);
}

TEST(OnBoardFrames, SharedBufferHoldsTheChannelThatIsOn)
{
    Scope scope(UnitWith("ch1 = dc level=2V\nch2 = dc level=-2V"));
    scope.block.samples[1] = scope.block.samples[0];
    for (const int on : {0, 1})
    {
        scope.trigger.flags = 0;
        scope.trigger.SetChannelOn(PartnerOf(on), false);
        EXPECT_NEAR(scope.Capture(on).At(0), on == 0 ? 2 : -2, 0.2);
    }
}

TEST(SoftwareFrames, ZeroFollowsTheOffsetConverterUnderNoise)
{
    Scope scope(UnitWith("ch1 = compensation\nprobe1 = ref", "0xABCE"));
    std::vector<double> means;
    for (const int code : {800, 1600, 2400})
    {
        SendDac(scope.hardware, 0, Dac::Offset1, code);
        scope.Capture();
        means.push_back(MeanCode(scope.block.Samples(0)));
        const auto [minimum, maximum] = std::ranges::minmax(scope.block.Samples(0));
        EXPECT_GE(maximum - minimum, 2);
    }
    EXPECT_GT(means[0], -500);
    EXPECT_LT(means[0], 0);
    EXPECT_GT(means[2], 0);
    EXPECT_NEAR(means[1], (means[0] + means[2]) / 2, 0.2);
}

TEST(SoftwareFrames, EquivalentTimeMultipliesTheRate)
{
    Scope scope(UnitWith("ch1 = sine frequency=20MHz amplitude=12V", "0xABCE"));
    scope.sampleRate = 100'000'000;
    scope.trigger.equivalentTime = 1;
    scope.trigger.captureMode = AcquireMode::Equivalent;
    scope.trigger.bufferLength = 512 * 50;
    EXPECT_LT(scope.Capture().LargestErrorFrom([](double t) { return 6 * std::sin(kTwoPi * 20e6 * t); }), 0.28);
    EXPECT_EQ(scope.block.sampleRate, 5'000'000'000);
    EXPECT_EQ(scope.block.RecordLength(), 25'000);
}

} // namespace
} // namespace kiv::test
