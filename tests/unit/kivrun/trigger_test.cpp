#include "unit/kivrun/scope.h"

namespace kiv::test
{
namespace
{

constexpr std::string_view kSine = "[unit]\nch1 = sine frequency=10kHz amplitude=4V";

/// The length of each pulse below the level that starts from `fromSeconds` on, in whole microseconds.
std::vector<long> LowPulses(const Trace& trace, double volts, double fromSeconds, std::size_t count)
{
    std::vector<long> lengths;
    double start = 0;
    for (std::size_t i = 1; i < trace.volts.size() && lengths.size() < count; ++i)
    {
        if (trace.volts[i - 1] >= volts && trace.volts[i] < volts)
            start = trace.TimeOf(i);
        else if (trace.volts[i - 1] < volts && trace.volts[i] >= volts && start >= fromSeconds)
            lengths.push_back(std::lround((trace.TimeOf(i) - start) * 1e6));
    }
    return lengths;
}

TEST(Trigger, StatusGoesFromFillingOverArmedAndTriggeredToDone)
{
    Scope scope("[unit]\nch1 = edges period=10s at=700ms,800ms");
    scope.trigger.mode = TriggerMode::Normal;
    scope.sampleRate = 20'000;
    scope.levelMv = 100;
    scope.Arm();
    EXPECT_FALSE(scope.Read());

    std::vector<std::uint32_t> seen;
    for (UnitStatus words = scope.hardware.KivGetHwPara(0); words.IsBusy(); words = scope.hardware.KivGetHwPara(0))
    {
        if (seen.empty() || seen.back() != words.status)
            seen.push_back(words.status);
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x0C00, 0x1400, 0x0500}));

    scope.hardware.KivStop();
    EXPECT_TRUE(scope.Read());
    EXPECT_FALSE(scope.Read());
}

TEST(Trigger, LevelOutsideTheSignalTimesOutOnlyInAuto)
{
    Scope scope(kSine);
    scope.levelMv = 201;
    scope.Capture();
    EXPECT_TRUE(scope.block.IsAutoTriggered());

    for (const TriggerMode mode : {TriggerMode::Normal, TriggerMode::Single})
    {
        scope.trigger.mode = mode;
        scope.Arm();
        EXPECT_FALSE(scope.Finishes());
        scope.hardware.KivForceTrig();
        EXPECT_TRUE(scope.Finishes() && scope.Read());
    }
}

TEST(Trigger, WaitingCaptureSeesANewLevelButAStoppedOneGivesNoFrame)
{
    Scope scope(kSine);
    scope.trigger.mode = TriggerMode::Normal;
    scope.levelMv = 300;
    scope.Arm();
    ASSERT_FALSE(scope.Finishes());
    scope.levelMv = 150;
    scope.SendLevel();
    ASSERT_TRUE(scope.Finishes() && scope.Read());
    EXPECT_NEAR(scope.Convert(0).At(0), 1.5, 0.15);

    scope.Arm();
    scope.hardware.KivStop();
    EXPECT_TRUE(scope.Finishes());
    EXPECT_FALSE(scope.Read());
}

TEST(Trigger, AlternateSlopeChangesWithEveryFrame)
{
    Scope scope(kSine);
    scope.trigger.SetSlope(TriggerSlope::Alternate);
    const double first = scope.Capture().At(25e-6);
    EXPECT_NEAR(std::abs(first), 2, 0.15);
    EXPECT_NEAR(scope.Capture().At(25e-6), -first, 0.3);
}

TEST(Trigger, HoldOffAndBusTriggersKeepToTheStartOfABurst)
{
    Scope scope("[unit]\nch1 = edges period=90ms at=1ms,1.1ms,21ms,21.2ms,41ms,41.3ms");
    scope.levelMv = 150;
    scope.trigger.type = TriggerType::Uart;
    for (int frame = 0; frame < 6; ++frame)
    {
        const Trace trace = scope.Capture();
        EXPECT_GT(trace.At(50e-6), 3) << frame;
        EXPECT_LT(trace.At(150e-6), 0.3) << frame;
        if (frame == 2)
        {
            scope.trigger.type = TriggerType::Edge;
            scope.trigger.holdOffOn = 1;
            scope.trigger.holdOffTicks = 6'250'000; // 50 ms
        }
    }
}

TEST(Trigger, ExternalInputAndLaterUnitsCanBeTheSource)
{
    Scope scope("[unit]\nch1 = sine frequency=1kHz amplitude=4V\n[unit]\next = square frequency=1kHz duty=25%");
    scope.trigger.SetSourceUnit(1);
    scope.trigger.SetSourceA(TriggerInput::External);
    scope.trigger.SetSlope(TriggerSlope::Falling);
    EXPECT_NEAR(scope.Capture().At(0), 2, 0.15);
}

TEST(Trigger, VideoFindsFieldsAndLines)
{
    // The sync pulses from just before the trigger on: 2 us equalising, 5 us line, 27 us broad.
    struct Case
    {
        std::string_view standard;
        VideoMode mode;
        int line;
        std::vector<long> pulses;
    };
    for (const Case& c :
         std::initializer_list<Case>{{"ntsc", VideoMode::OddField, 0, {27, 27, 27, 27, 27, 27, 2, 2, 2, 2, 2, 2, 5}},
                                     {"pal", VideoMode::EvenField, 0, {27, 27, 27, 27, 27, 2, 2, 2, 2, 2, 5}},
                                     {"ntsc", VideoMode::ScanLine, 1, {2, 2, 2, 2, 2, 2, 27}},
                                     {"ntsc", VideoMode::ScanLine, 262, {5, 5, 2}},
                                     {"pal", VideoMode::ScanLine, 310, {5, 2}},
                                     {"pal", VideoMode::ScanLine, 0, {5}}})
    {
        SCOPED_TRACE(testing::Message() << c.standard << " line " << c.line);
        Scope scope("[unit]\nch1 = video amplitude=10V sync=-3V standard=" + std::string(c.standard));
        scope.trigger.type = TriggerType::Video;
        scope.trigger.videoMode = c.mode;
        scope.trigger.videoLine = c.line;
        const Trace trace = scope.Capture();
        EXPECT_FALSE(scope.block.IsAutoTriggered());
        EXPECT_GT(trace.At(-0.3e-6), -0.5);
        EXPECT_LT(trace.At(0.3e-6), -2.5);
        EXPECT_EQ(LowPulses(trace, -1.5, -1e-6, c.pulses.size()), c.pulses);
    }
}

TEST(Trigger, OddFieldBeginsInStepWithTheLines)
{
    Scope scope("[unit]\nch1 = video amplitude=10V sync=-3V standard=pal\nch2 = square frequency=15625Hz duty=93%");
    scope.trigger.type = TriggerType::Video;
    scope.trigger.videoMode = VideoMode::OddField;
    EXPECT_LT(scope.Capture().At(-3 * 64e-6 + 4e-6), -2.5);
    scope.trigger.videoMode = VideoMode::EvenField;
    EXPECT_LT(scope.Capture().At(-3.5 * 64e-6 + 4e-6), -2.5);

    scope.trigger.SetSourceChannel(1);
    scope.Capture();
    EXPECT_TRUE(scope.block.IsAutoTriggered()) << "line pulses alone are no video";
}

} // namespace
} // namespace kiv::test
