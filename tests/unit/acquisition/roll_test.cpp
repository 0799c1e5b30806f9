#include "acquisition/core/roll/roll_decoder.h"
#include "acquisition/core/roll/roll_recorder.h"
#include "unit/acquisition/test_scope.h"
#include "unit/support/full_disk.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::Contains;
using testing::ElementsAre;

void StartRolling(TestScope& scope, std::int64_t timeDiv = 500)
{
    scope.timeBase.i64TimeDiv = timeDiv;
    scope.roll.m_fRollMode = true;
    scope.Start();
}

double RingMillivolts(const TestScope& scope, int channel, int index)
{
    const RollScale& scale = scope.roll.m_RollScale;
    const double gain = scale.gainMv[channel] / (scope.acquire.iHwBits > 8 ? 256 : 1);
    return (scope.frame.buffers.Half(channel)[index % kRollRingLength] - scale.zeroCode[channel]) * gain +
           scale.baseMv[channel];
}

TEST(Roll, EveryFormatCarriesBothChannelsInOrder)
{
    struct Case
    {
        std::string_view model;
        int bits;
        int source;
    };
    for (const Case& c : {Case{kOnBoard, 8, 0}, Case{kOnBoard, 14, 1}, Case{kVariant, 8, 0}, Case{kVariant, 8, 1},
                          Case{kSoftware, 8, 0}, Case{kSoftware, 8, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.model << ", bits " << c.bits << ", source " << c.source);
        TestScope scope(OneUnit(c.model, "dc level=300mV", "dc level=-200mV"));
        scope.acquire.iHwBits = c.bits;
        scope.KvTrig.SetSourceChannel(c.source);
        StartRolling(scope);
        scope.Until([&] { return scope.roll.m_iRollIndex > 100; });
        EXPECT_EQ(scope.run.m_iRunState, RunState::Roll);
        scope.hardware.PressRunStop(0);
        scope.Until([&] { return scope.run.IsInStop(); });
        scope.Halt();

        EXPECT_NEAR(RingMillivolts(scope, 0, scope.roll.m_iRollIndex - 1), 300, 25);
        EXPECT_NEAR(RingMillivolts(scope, 1, scope.roll.m_iRollIndex - 1), -200, 25);
    }
}

TEST(Roll, ASlowStreamIsThinnedToItsTimeBase)
{
    TestScope scope(OneUnit(kSoftware, "square frequency=1Hz amplitude=1V"));
    StartRolling(scope, 2); // limited to 10 s per division: 20 samples per second
    scope.Until([&] { return scope.roll.m_iRollIndex > 100; });
    scope.PressRunStop();
    scope.Halt();

    const int end = scope.roll.m_iRollIndex;
    int rises = 0;
    for (int index = end - 100; index < end; ++index)
        rises += RingMillivolts(scope, 0, index - 1) < 0 && RingMillivolts(scope, 0, index) > 0;
    EXPECT_EQ(scope.timeBase.m_i64SamplePeriod, kPicosecondsPerSecond / 20);
    EXPECT_EQ(rises, 5);
}

TEST(Roll, LeavingItInStopRunsTheTriggeredCapture)
{
    TestScope scope;
    StartRolling(scope);
    scope.Until([&] { return scope.roll.m_iRollIndex > 10; });
    scope.PressRunStop();
    scope.roll.m_fRollMode = false;
    scope.AwaitFrames(1);
    std::vector<std::string> calls = scope.TakeCalls();
    calls.resize(3);
    EXPECT_THAT(calls, ElementsAre("roll on", "roll off", "decode"));
}

// As a replayed recording sets its scales, and leaving roll mode its time base: in Stop, where nothing is sent.
TEST(Roll, TheFramesAfterItAreTakenWithTheScalesSetInStop)
{
    TestScope scope;
    StartRolling(scope);
    scope.Until([&] { return scope.roll.m_iRollIndex > 10; });
    scope.PressRunStop();
    const PerChannel<std::int32_t> voltDivs{1000, 50};
    {
        // The stop may still be redrawing the scroll bar, which reads the time base under this lock.
        const std::scoped_lock lock(scope.m_hDrawSem);
        scope.channels.imvVoltDiv = voltDivs;
        scope.timeBase.i64TimeDiv = 50'000'000;
    }
    scope.roll.m_fRollMode = false;
    scope.AwaitFrames(1);
    scope.Halt();

    const AcqParamBlock& frame = LiveFrameView(scope).Block();
    EXPECT_EQ(frame.voltDivMv[0], voltDivs[0]);
    EXPECT_EQ(frame.voltDivMv[1], voltDivs[1]);
    EXPECT_EQ(frame.timeDiv, 50'000'000);
}

TEST(Roll, TheLoggerKeepsMoreThanTheRingsAndCleansUp)
{
    TestScope scope(OneUnit(kOnBoard, "dc level=300mV", "dc level=-200mV"));
    scope.logger.m_fLoggerMode = true;
    StartRolling(scope, 25'000);
    scope.Until([&] { return scope.roll.m_iRollIndex > kRollRingLength + 100; });

    // As the UTILITY page ends a recording.
    scope.run.m_fRunStopRequest = true;
    scope.logger.m_fLogSaveRequest = true;
    scope.logger.m_fLoggerMode = false;
    scope.Until([&] { return !scope.logger.m_fLogSaveRequest; });

    const std::int64_t count = scope.logMap.RowLength();
    EXPECT_EQ(scope.roll.m_iRollIndex, count - 1);
    EXPECT_THAT(scope.TakeCalls(), Contains("save log of " + std::to_string(4 * count) + " bytes"));
    EXPECT_NEAR(scope.logMap.GetSample(0, 0), scope.logMap.GetSample(0, count - 1), 3);
    EXPECT_GT(scope.logMap.GetSample(0, count - 1), scope.logMap.GetSample(1, 0));

    scope.Halt();
    EXPECT_TRUE(std::filesystem::is_empty(scope.files.g_szDataFolder));
}

TEST(Roll, AFullDiskEndsTheLoggerWithAMessage)
{
    TestScope scope(OneUnit(kOnBoard, "none"));
    const FullDisk disk(10'000);
    scope.logger.m_fLoggerMode = true;
    StartRolling(scope, 25'000);
    scope.Until([&] { return !scope.shell.Log().boxes.empty(); });
    EXPECT_FALSE(scope.logger.m_fLoggerMode);
    EXPECT_EQ(scope.run.m_iRunState, RunState::Roll);
    EXPECT_TRUE(std::filesystem::is_empty(scope.files.g_szDataFolder));
}

TEST(Roll, ALoggerFileIsLoadedOnlyOnceTheStreamHasStopped)
{
    TestScope scope;
    scope.logger.m_fLogLoadRequest = true;
    StartRolling(scope);
    scope.Until([&] { return !scope.logger.m_fLogLoadRequest; });
    EXPECT_TRUE(scope.run.IsInStop());
    EXPECT_THAT(scope.TakeCalls(), ElementsAre("roll on", "load log"));
}

TEST(Roll, ALoggerFileToImportIsShownInRollModeOnlyOnceItHasBeenRead)
{
    for (const bool readable : {false, true})
    {
        TestScope scope;
        scope.logFileReadable = readable;
        scope.logger.m_fLogLoadRequest = true;
        scope.Start();
        scope.Until([&] { return !scope.logger.m_fLogLoadRequest; });
        EXPECT_EQ(scope.roll.m_fRollMode, readable);
        const std::vector<std::string> calls = scope.TakeCalls();
        EXPECT_EQ(std::ranges::count(calls, "check log"), 1);
        EXPECT_EQ(std::ranges::count(calls, "roll on"), readable ? 1 : 0);
        EXPECT_EQ(std::ranges::count(calls, "load log"), readable ? 1 : 0);
        scope.Halt();
    }
}

TEST(RollDecoder, DropsTheFirstTenRecordsAndRepeatedOnes)
{
    RollDecoder decoder;
    decoder.Restart(StreamFormat::Demo, false, 1);
    std::vector<int> kept;
    for (int call = 0; call < 26; ++call)
    {
        decoder.Buffer()[4] = decoder.Buffer()[8] = static_cast<std::uint8_t>(call / 2);
        for (const SamplePair& pair : decoder.Decode(1))
            kept.push_back(pair[0]);
    }
    EXPECT_THAT(kept, ElementsAre(10, 11, 12));
}

TEST(RollRecorder, SortsWholeAndPartBlocksByChannel)
{
    const ScratchFolder folder;
    for (const int count : {1, 1024, 2500})
    {
        std::vector<SamplePair> samples;
        for (std::int16_t index = 0; index < count; ++index)
            samples.push_back({index, static_cast<std::int16_t>(-index - 1)});
        RollRecorder recorder;
        LogMapFile map;
        ASSERT_TRUE(recorder.Begin(folder / "blocks") && recorder.Append(samples) && recorder.Finish(folder / "raw"));
        ASSERT_TRUE(map.Open(folder / "raw"));

        std::vector<SamplePair> read;
        for (std::int64_t index = 0; index < map.RowLength(); ++index)
            read.push_back({map.GetSample(0, index), map.GetSample(1, index)});
        EXPECT_EQ(read, samples);
        EXPECT_FALSE(std::filesystem::exists(folder / "blocks"));
    }
}

} // namespace
} // namespace kiv::test
