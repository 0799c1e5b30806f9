#include "instrument/sample_rate.h"
#include "unit/acquisition/test_scope.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr std::string_view kSine = "sine frequency=100kHz amplitude=1V";
constexpr std::int64_t kAboveTheSineUv = 700'000;

class EachFamily : public testing::TestWithParam<std::string_view>
{
protected:
    TestScope scope{OneUnit(GetParam(), kSine)};
};

INSTANTIATE_TEST_SUITE_P(Capture, EachFamily, testing::Values(kOnBoard, kSoftware, kVariant));

TEST_P(EachFamily, DeliversTheSignalInVoltsWithTheTriggerAtItsLevel)
{
    scope.channels.i64VoltThres[0] = 200'000;
    scope.Capture(3);

    const Trace trace = scope.TraceOf(0);
    EXPECT_NEAR(trace.Swing(), 1000, 60);
    EXPECT_NEAR(trace.atTrigger, 200, 40);
    EXPECT_FALSE(scope.frame.m_AcqBlock.IsAutoTriggered());
}

TEST_P(EachFamily, NormalModeWaitsUntilForced)
{
    scope.KvTrig.mode = TriggerMode::Normal;
    scope.channels.i64VoltThres[0] = kAboveTheSineUv;
    scope.Start();
    scope.Until([&] { return scope.run.m_lNewFrames > 2; });
    EXPECT_EQ(scope.run.m_iFrameCount, 0);
    EXPECT_EQ(scope.run.m_iRunState, RunState::Armed);

    scope.hardware.KivForceTrig();
    scope.Until([&] { return scope.run.m_iFrameCount == 1; });
}

TEST_P(EachFamily, SingleTakesOneFrameForEachRun)
{
    scope.KvTrig.mode = TriggerMode::Single;
    scope.run.m_iSinglePhase = SinglePhase::ArmOnce;
    scope.Start();
    scope.Until([&] { return scope.run.IsInStop(); });
    EXPECT_THAT(scope.TakeCalls(), ElementsAre("decode", "measure", "pass/fail"));

    scope.run.m_fRunStopRequest = true;
    scope.Until([&] { return !scope.run.m_fRunStopRequest && scope.HardwareGot("KivClearHotKey(0)"); });
    std::vector<std::string> calls;
    scope.Until([&] {
        std::ranges::copy(scope.TakeCalls(), std::back_inserter(calls));
        return !calls.empty() && scope.run.IsInStop();
    });
    EXPECT_EQ(scope.run.m_iFrameCount, 1);
}

TEST(Capture, DemoTriggersAtTheStoredLevel)
{
    TestScope scope;
    scope.acquire.KvDemo[0] = {.frequencyHz = 50'000, .special = DemoSpecial::None};
    scope.channels.i64VoltThres[0] = -400'000;
    scope.Capture(2);
    EXPECT_NEAR(scope.TraceOf(0).Swing(), 1500, 10);
    EXPECT_NEAR(scope.TraceOf(0).atTrigger, -400, 15);
}

TEST(Capture, OnlyRealTriggersBeepLaunchAndLog)
{
    TestScope scope(OneUnit(kOnBoard, kSine));
    scope.triggerOptions.fTrigBeep = true;
    scope.triggerOptions.fActLaunch = true;
    scope.triggerOptions.strLaunch.Set("alarm.exe");
    scope.logger.m_fLoggerMode = true;
    scope.logger.fLoggerExTimeOut = true;
    scope.spectrum.m_iFftSrc = 1;

    scope.channels.i64VoltThres[0] = kAboveTheSineUv;
    scope.Capture(2);
    EXPECT_EQ(scope.shell.Log().beeps, 0);
    EXPECT_THAT(scope.TakeCalls(), Not(Contains(testing::AnyOf("quicksave", "launch alarm.exe"))));

    scope.channels.i64VoltThres[0] = 0;
    scope.Capture(2);
    std::vector<std::string> calls = scope.TakeCalls();
    EXPECT_GE(scope.shell.Log().beeps, 2);
    EXPECT_THAT(calls, Contains("launch alarm.exe").Times(1));
    calls.resize(6);
    EXPECT_THAT(calls, ElementsAre("decode", "spectrum", "quicksave", "launch alarm.exe", "measure", "pass/fail"));
}

TEST(Capture, TheKeyOfAUnitStopsAndARestartedThreadStaysInStop)
{
    TestScope scope(OneUnit(kOnBoard, kSine));
    scope.Start();
    scope.AwaitFrames(1);
    scope.hardware.PressRunStop(0);
    scope.Until([&] { return scope.run.IsInStop(); });
    scope.Halt();
    scope.TakeCalls();

    scope.Start();
    scope.AwaitStopCycles(3);
    EXPECT_TRUE(scope.run.IsInStop());
    EXPECT_THAT(scope.TakeCalls(), IsEmpty());

    scope.PressRunStop();
    scope.AwaitFrames(1);
}

TEST(Capture, PaintsAStoppedScreenOnlyAfterAPress)
{
    TestScope scope(OneUnit(kOnBoard, kSine));
    scope.Start();
    scope.AwaitFrames(1);
    scope.PressRunStop();
    scope.AwaitStopCycles(1);
    scope.shell.Clear();
    const int announced = scope.run.m_lNewFrames;

    scope.AwaitStopCycles(5);
    const ShellLog log = scope.shell.Log();
    EXPECT_EQ(log.wholeInvalidations, 0);
    EXPECT_THAT(log.invalidated, IsEmpty());
    EXPECT_EQ(log.updates, 0);
    EXPECT_THAT(log.messages, IsEmpty());
    EXPECT_EQ(scope.run.m_lNewFrames, announced);

    // What the user pressed may have changed what the screen shows.
    ++scope.run.m_lUserPresses;
    scope.AwaitStopCycles(2);
    EXPECT_EQ(scope.shell.Log().wholeInvalidations, 1);
    EXPECT_EQ(scope.run.m_lNewFrames, announced + 1);

    scope.PressRunStop();
    scope.AwaitFrames(1);
}

TEST(Capture, ASecondStartIsDroppedAndNoneFollowsClosing)
{
    TestScope scope;
    scope.Start();
    scope.shell.Clear();
    scope.acquisition.OnStartAcquisition();
    EXPECT_EQ(scope.shell.Count(UM_START_ACQUISITION), 0);

    scope.Until([&] { return scope.acquisition.StopWorkers(); });
    scope.acquisition.OnStartAcquisition();
    EXPECT_FALSE(scope.acquisition.IsCaptureThreadAlive());
}

TEST(Capture, ReportsARemovedUnitOnce)
{
    TestScope scope(OneUnit(kOnBoard, kSine) + OneUnit(kOnBoard, kSine));
    scope.Start();
    scope.AwaitFrames(1);
    scope.hardware.Unplug(1);
    EXPECT_TRUE(scope.acquisition.OnUnitRemoved());
    EXPECT_FALSE(scope.acquisition.OnUnitRemoved());
    scope.Until([&] { return scope.acquisition.StopWorkers(); });
    EXPECT_TRUE(scope.run.IsInStop());
    EXPECT_FALSE(scope.run.m_fStopped);
}

TEST(Capture, AsksForTheStackCable)
{
    TestScope scope("[rig]\nstack-cable = no\n" + OneUnit(kOnBoard, kSine) + OneUnit(kOnBoard, kSine));
    scope.Start();
    scope.Until([&] { return !scope.shell.Log().boxes.empty(); });
    EXPECT_EQ(scope.shell.Log().boxes[0], "Please connect the stack cable");
}

TEST(Capture, TriggersOnTheSecondUnitOfASoftwareStack)
{
    TestScope scope(OneUnit(kSoftware, "none") +
                    OneUnit(kSoftware, "none", "sine frequency=100kHz amplitude=3V offset=2V"));
    scope.KvTrig.SetSourceChannel(3);
    scope.channels.imvVoltDiv[3] = 1000;
    scope.channels.i64VoltThres[3] = 2'200'000;
    scope.Capture(2);
    EXPECT_FALSE(scope.frame.m_AcqBlock.IsAutoTriggered());
    EXPECT_NEAR(scope.TraceOf(3).atTrigger, 2200, 550); // the stack has one comparator calibration for all units
    EXPECT_EQ(scope.frame.m_AcqBlock.triggerOffsetPs[1] - scope.frame.m_AcqBlock.triggerOffsetPs[0], 25'000);
}

TEST(Capture, AnInterleavingUnitTriggersOnTheChannelThatIsOn)
{
    TestScope scope(OneUnit(kSoftware, "none", "sine frequency=1MHz"));
    scope.timeBase.i64TimeDiv = 100'000'000;
    scope.KvTrig.SetChannelOn(0, false);
    scope.Capture(3);
    EXPECT_TRUE(IsFrameInterleaved(scope));
    EXPECT_EQ(scope.hardware.CurrentSettings().trigger.SourceA(), TriggerInput::Second);
    EXPECT_EQ(scope.KvTrig.SourceA(), TriggerInput::First);
}

TEST(Capture, GrowsTheBuffersForALongRecordAndLocksOnlyShortOnes)
{
    TestScope scope(OneUnit(kOnBoard, kSine));
    scope.remote.m_iLockState = LockState::Requested;
    scope.Capture(3);
    const LockedFrame& locked = scope.frame.locked;
    EXPECT_EQ(scope.remote.m_iLockState, LockState::Taken);
    EXPECT_EQ(locked.m_LockBlock.samples[0], locked.m_pWork[0].data());
    EXPECT_EQ(locked.m_pWork[0].size(), 10'000U + 4096);
    EXPECT_TRUE(locked.m_fCopied);

    scope.KvTrig.recordLength = 10'000'000;
    scope.timeBase.i64TimeDiv = 1000;
    scope.remote.m_iLockState = LockState::Requested;
    scope.Capture(1);
    EXPECT_NEAR(scope.TraceOf(0).Swing(), 1000, 60);
    EXPECT_EQ(scope.remote.m_iLockState, LockState::Taken);
    EXPECT_EQ(locked.m_pWork[0].size(), 10'000U + 4096);
    EXPECT_FALSE(locked.m_fCopied); // so the remote commands read the live frame, not the older copy
}

TEST(Capture, TheLongestRecordOfThe512KModelTriggersAtASixteenth)
{
    TestScope scope(OneUnit(kSoftware, "square frequency=1Hz amplitude=1V"));
    scope.KvTrig.mode = TriggerMode::Normal;
    scope.KvTrig.recordLength = 512'000;
    scope.Capture(1);
    const auto codes = scope.frame.m_AcqBlock.Samples(0);
    ASSERT_EQ(codes.size(), 524'288U);
    const auto edge = std::ranges::find_if(codes, [](std::int16_t code) { return code > 0; }) - codes.begin();
    EXPECT_NEAR(edge, scope.frame.m_AcqBlock.triggerIndex, 8);
    EXPECT_NEAR(edge, 524'288 / 16, 524'288 / 64);
}

TEST(Capture, RunReturnsFromAReviewedFileToTheLiveUnit)
{
    TestScope scope(OneUnit(kSoftware, kSine));
    const std::int64_t liveTimeDiv = scope.timeBase.i64TimeDiv;
    // What the loader leaves of a short file from three on-board units.
    scope.review = {true, 1, liveTimeDiv, scope.KvTrig, false};
    scope.devices.m_iDevCount = 3;
    scope.devices.m_fOnBoardCal[0] = true;
    scope.timeBase.i64TimeDiv = 25'000;
    scope.KvTrig.recordLength = 10'000;
    scope.KvTrig.type = TriggerType::Spi;
    scope.KvTrig.SetSourceChannel(5);
    scope.channels.iCurCh = 4;
    scope.run.m_fStopped = true;
    ASSERT_TRUE(scope.frame.buffers.Allocate(3, 100));
    AttachSampleBuffers(scope);
    scope.frame.m_AcqBlock.sampleCount = 100;

    scope.run.m_fRunStopRequest = true;
    scope.shell.Post(UM_START_ACQUISITION);
    scope.AwaitFrames(2);
    scope.Halt();

    EXPECT_EQ(scope.devices.m_iDevCount, 1);
    EXPECT_EQ(scope.timeBase.i64TimeDiv, liveTimeDiv);
    EXPECT_EQ(scope.KvTrig.recordLength, 2000);
    EXPECT_EQ(scope.KvTrig.type, TriggerType::Edge);
    EXPECT_EQ(scope.KvTrig.SourceChannel(), 0);
    EXPECT_EQ(scope.channels.iCurCh, 0);
    EXPECT_NEAR(scope.TraceOf(0).Swing(), 1000, 60);
    EXPECT_THAT(scope.TakeCalls(), Contains("channels"));
}

TEST(Capture, DumpsOneRawFrameForEachRequest)
{
    TestScope scope;
    scope.engineering.m_fSaveRawData = true;
    scope.Capture(3);
    const std::vector<std::filesystem::path> dumps(std::filesystem::directory_iterator(scope.files.g_szDataFolder), {});
    ASSERT_EQ(dumps.size(), 1U);
    EXPECT_THAT(dumps[0].filename().string(), testing::MatchesRegex("YBKIVRAW_[-0-9]{10}_[-0-9]{8}\\.raw"));
}

TEST(TriggerLevel, ReachesTheComparatorsThatTheTypeUses)
{
    struct Case
    {
        TriggerType type;
        int source;
        TriggerInput sourceB;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {TriggerType::Edge, 0, TriggerInput::Second, {"KivThreshold(0, 0, 0, 1234)", "KivThreshold(0, 1, 1, -20)"}},
        {TriggerType::Edge, 1, TriggerInput::Second, {"KivThreshold(0, 0, 1, 20)", "KivThreshold(0, 1, 1, 20)"}},
        {TriggerType::Runt, 2, TriggerInput::Second, {"KivThreshold(1, 0, 0, 30)", "KivThreshold(1, 1, 0, -30)"}},
    };
    TestScope scope(OneUnit(kOnBoard, kSine) + OneUnit(kOnBoard, kSine));
    scope.channels.i64VoltThres = {1'234'567, 20'000, 30'000};
    scope.channels.i64VoltThresB = {-10'000, -20'000, -30'000};
    for (const Case& c : cases)
    {
        scope.KvTrig.type = c.type;
        scope.KvTrig.SetSourceChannel(c.source);
        scope.KvTrig.SetSourceB(c.sourceB);
        scope.hardware.ClearCalls();
        scope.acquisition.OnApplyTriggerLevel(kApplyStoredLevels, 0);
        EXPECT_EQ(scope.hardware.Calls(), c.calls);
    }
}

TEST(TriggerLevel, OfARemoteViewerGoesToTheServer)
{
    TestScope scope;
    scope.remote.m_fClientOn = true;
    scope.remote.m_fServerRole = false;
    scope.KvTrig.SetSourceChannel(1);
    scope.channels.i64VoltThres[1] = -5000;
    EXPECT_TRUE(scope.acquisition.OnApplyTriggerLevel(kApplyStoredLevels, 0));
    EXPECT_THAT(scope.TakeCalls(), ElementsAre("KIV=3 1 -5000"));
}

TEST(Defaults, TheGeneratorMethodReachesEveryUnitThatCalibratesItself)
{
    TestScope stack(OneUnit(kOnBoard, kSine) + OneUnit(kOnBoard, kSine));
    stack.acquire.iAwgMethod = 1;
    stack.hardware.ClearCalls();
    stack.acquisition.SetUpInputs();
    EXPECT_TRUE(stack.HardwareGot("KivSetting(103, 0, 1)"));
    EXPECT_TRUE(stack.HardwareGot("KivSetting(103, 1, 1)"));

    TestScope software(OneUnit(kSoftware, kSine));
    software.hardware.ClearCalls();
    software.acquisition.SetUpInputs();
    EXPECT_FALSE(std::ranges::any_of(software.hardware.Calls(),
                                     [](std::string_view call) { return call.starts_with("KivSetting(103,"); }));
}

TEST(Defaults, ReachTheRelaysAndKeepNamesAndWindowSize)
{
    TestScope scope(OneUnit(kOnBoard, kSine) + OneUnit(kOnBoard, kSine));
    scope.channels.SetCoupling(2, Coupling::Ac);
    scope.channels.SetLabel(0, "Clock");
    scope.layout.iWinSize = 3;
    scope.KvTrig.recordLength = 50'000;
    scope.hardware.ClearCalls();

    scope.acquisition.ResetToDefaults(false);
    EXPECT_TRUE(scope.HardwareGot("KivRelay(1, 16, 1)"));
    EXPECT_EQ(scope.channels.Label(0), "Clock");
    EXPECT_EQ(scope.layout.iWinSize, 3);
    EXPECT_EQ(scope.KvTrig.recordLength, 10'000);
    EXPECT_THAT(std::span(scope.channels.iGnd).first(4), ElementsAre(8000, 4000, 10'000, 6000));

    scope.acquisition.ResetToDefaults(true);
    EXPECT_EQ(scope.channels.Label(0), "CH1");
}

} // namespace
} // namespace kiv::test
