#include "unit/support/remote_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

TEST(AcquireCommands, ModeReadsBackByNameAndRefusesOtherNames)
{
    RemoteBench bench(kSoftwareCal);
    bench.Ask("ACQUIRE:MODE ETS");
    EXPECT_EQ(bench.Reply("acquire:mode?"), "ETS");
    bench.Ask("ACQUIRE:MODE SAMPLES");
    bench.Ask("ACQUIRE:MODE");
    EXPECT_EQ(bench.Reply("ACQUIRE:MODE?"), "ETS");
    bench.Ask("ACQUIRE:MODE AVERAGE");
    EXPECT_EQ(bench.Reply("ACQUIRE:MODE?"), "AVERAGE");

    bench.acquire.iTrCapture = static_cast<AcquireMode>(9);
    const std::size_t before = bench.client.sent.size();
    EXPECT_EQ(bench.Reply("ACQUIRE:MODE?"), "");
    EXPECT_EQ(bench.client.sent[before].bytes.size(), 1u); // just the NUL
}

TEST(AcquireCommands, ModeTellsTheUnitsThatCalibrateBySoftware)
{
    const auto captureModeSent = [](RemoteBench& bench, std::string_view command) {
        bench.hardware.settings.clear();
        bench.Ask(command);
        return std::ranges::count(bench.hardware.settings, SettingCode::CaptureMode) != 0;
    };
    RemoteBench software(kSoftwareCal);
    EXPECT_TRUE(captureModeSent(software, "ACQUIRE:MODE AVERAGE"));
    EXPECT_FALSE(captureModeSent(software, "ACQUIRE:MODE ETS"));
    RemoteBench onBoard(kOnBoard);
    EXPECT_FALSE(captureModeSent(onBoard, "ACQUIRE:MODE AVERAGE"));
    EXPECT_EQ(onBoard.acquire.iTrCapture, AcquireMode::Average);
}

TEST(AcquireCommands, ResolutionGoesThroughThePanelAndShowsTheAcquirePage)
{
    RemoteBench bench(kOnBoard);
    bench.devices.m_fHiResCapable = true;
    for (const std::string_view query : {"ACQUIRE:RESOLUTION?", "ACQUIRE:RESOLUTION ?"})
    {
        bench.controls.BuildPanelPage(PanelPage::Trigger);
        EXPECT_EQ(bench.Reply(query), "8bits");
        EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Acquire);
    }
    bench.Ask("ACQUIRE:RESOLUTION 12");
    EXPECT_EQ(bench.Reply("ACQUIRE:RESOLUTION?"), "12bits");
    bench.Ask("ACQUIRE:RESOLUTION 13");
    EXPECT_EQ(bench.acquire.iHwBits, 12);

    bench.roll.m_fRollMode = true;
    bench.Ask("ACQUIRE:RESOLUTION 8");
    EXPECT_EQ(bench.acquire.iHwBits, 12);

    RemoteBench other(kSoftwareCal);
    other.Ask("ACQUIRE:RESOLUTION 12");
    EXPECT_EQ(other.acquire.iHwBits, 8);
}

TEST(AcquireCommands, RecordLengthTakesOnlyLengthsTheUnitsOffer)
{
    RemoteBench bench(kSoftwareCal);
    bench.Ask("HOR:REC 8K");
    EXPECT_EQ(bench.KvTrig.recordLength, 8000);
    EXPECT_EQ(bench.Reply("HORIZONTAL:RECORDLENGTH?"), "8000");
    bench.Ask("HORIZONTAL:RECORDLENGTH 1000");
    EXPECT_EQ(bench.Reply("hor:rec?"), "1000");
    for (const std::string_view refused : {"HOR:REC 2.5M", "HOR:REC 7000", "HOR:REC", "HOR:REC 99999999999M"})
    {
        bench.Ask(refused);
        EXPECT_EQ(bench.KvTrig.recordLength, 1000) << refused;
    }
}

TEST(AcquireCommands, ScaleSetsTheTimeBaseFromAnyUnit)
{
    struct Case
    {
        std::string_view command;
        std::int64_t timeDiv; // T afterwards, from 20,000,000 (5 us per division)
    };
    const Case cases[] = {
        {"HOR:SCALE 100NS", 1'000'000'000},
        {"HORIZONTAL:SCA 1S", 100},
        {"HOR:SCALE 20000", 5'000'000'000}, // picoseconds without a unit
        {"HOR:SCALE 2000PS", 50'000'000'000},
        {"HOR:SCALE 2MS", 50'000},
        {"HOR:SCALE 3NS", 20'000'000}, // not a time base of the table
        {"HOR:SCALE 0", 20'000'000},
        {"HOR:SCALE -5US", 20'000'000},
        {"HOR:SCALE", 20'000'000},
    };
    for (const Case& c : cases)
    {
        RemoteBench bench(kSoftwareCal);
        bench.Ask(c.command);
        EXPECT_EQ(bench.timeBase.i64TimeDiv, c.timeDiv) << c.command;
    }
}

TEST(AcquireCommands, ScaleAlwaysSetsTheChannelsTimeBase)
{
    RemoteBench bench(kSoftwareCal);
    bench.view.m_iSelect = Selection::Spectrum(0);
    bench.Ask("HOR:SCALE 1US");
    EXPECT_EQ(bench.timeBase.i64TimeDiv, 100'000'000);
}

TEST(AcquireCommands, ScaleQueryReportsTheFrameItDescribes)
{
    RemoteBench bench(kSoftwareCal);
    bench.SetFrame(2048, 4'000'000);
    EXPECT_EQ(bench.Reply("HOR:SCALE?"), "5000000 ps");

    // A frozen frame keeps its time base while the settings move on.
    bench.frame.locked.m_LockBlock = bench.frame.m_AcqBlock;
    bench.frame.locked.m_LockBlock.timeDiv = 1'000'000'000;
    bench.frame.locked.m_fCopied = true;
    bench.remote.m_iLockState = LockState::Taken;
    EXPECT_EQ(bench.Reply("HOR:SCALE?"), "100000 ps");
    bench.frame.locked.m_fCopied = false; // a frame too long to copy
    EXPECT_EQ(bench.Reply("HOR:SCALE?"), "5000000 ps");
}

TEST(AcquireCommands, TriggerPositionRoundTripsThroughEveryKeyword)
{
    RemoteBench bench(kSoftwareCal);
    bench.run.m_iRunState = RunState::Stop; // the record is that of the last arming
    bench.KvTrig.sampleRate = 4'000'000;
    bench.KvTrig.recordLength = 2000; // 500 us
    bench.Ask("HORIZONTAL:TRIGGER:POSITION 50");
    EXPECT_EQ(bench.KvTrig.positionPs, 0);
    EXPECT_EQ(bench.Reply("HOR:TRIGGER:POSITION?"), "50.00%");

    bench.Ask("TRIGGER:A:POSITION 75");
    const std::int64_t viaTrigger = bench.KvTrig.positionPs;
    EXPECT_EQ(viaTrigger, 125'000'000);
    bench.Ask("TRIG:A:POS 0");
    bench.Ask("HOR:TRIGGER:POSITION 75");
    EXPECT_EQ(bench.KvTrig.positionPs, viaTrigger);
    EXPECT_EQ(bench.Reply("HOR:TRIGGER:POSITION?"), "75.00%");

    bench.Ask("TRIG:A:POSITION 1E300");
    EXPECT_EQ(bench.KvTrig.positionPs, viaTrigger);

    bench.KvTrig.sampleRate = 0;
    EXPECT_EQ(bench.Reply("HOR:TRIGGER:POSITION?"), "50.00%");
    bench.Ask("TRIG:A:POSITION 50");
    EXPECT_EQ(bench.KvTrig.positionPs, viaTrigger);
}

TEST(AcquireCommands, HorizontalPositionReadsInTheLargestFittingUnit)
{
    RemoteBench bench;
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {12'500'000, "12.500us"}, {1000, "1000.000ps"}, {-2'000'000'000'000'000, "-2000.000s"}, {0, "0.000ps"}};
    for (const auto& [position, reply] : cases)
    {
        bench.view.m_i64HorzPos = position;
        EXPECT_EQ(bench.Reply("HORIZONTAL:POSITION?"), reply);
    }
}

TEST(AcquireCommands, HorizontalPositionKeepsTheViewInsideTheRecord)
{
    RemoteBench bench(kSoftwareCal);
    bench.run.m_iRunState = RunState::Stop; // the record is that of the last arming
    bench.KvTrig.sampleRate = 4'000'000;
    bench.KvTrig.recordLength = 8000; // 2 ms; the view spans 50 us
    const std::pair<std::string_view, std::int64_t> cases[] = {
        {"HORIZONTAL:POSITION 50%", 0},
        {"HORIZONTAL:POSITION 0%", 975'000'000}, // the start of the record at the left edge
        {"HORIZONTAL:POSITION 100%", -975'000'000},
        {"HORIZONTAL:POSITION 3000POINT", 250'000'000},
        {"HORIZONTAL:POSITION 100US", -100'000'000},
        {"HORIZONTAL:POSITION 1S", -975'000'000},
        {"HORIZONTAL:POSITION 1E300S", -975'000'000}, // refused: beyond 64 bits of picoseconds
        {"HORIZONTAL:POSITION 2PS", -2},
    };
    for (const auto& [command, position] : cases)
    {
        bench.Ask(command);
        EXPECT_EQ(bench.view.m_i64HorzPos, position) << command;
    }
}

// While capture runs, the positions are those within the frames that the settings will bring, though the last arming
// was at another rate: the time base has changed since, and the next arming takes 100 MS/s at 5 us per division.
TEST(AcquireCommands, PositionsWhileRunningAreInTheRecordOfTheComingFrames)
{
    RemoteBench bench(kSoftwareCal);
    bench.run.m_iRunState = RunState::Armed;
    bench.KvTrig.sampleRate = 4'000'000;
    bench.KvTrig.recordLength = 8000; // 80 us at 100 MS/s; the view spans 50 us
    bench.Ask("HORIZONTAL:POSITION 0%");
    EXPECT_EQ(bench.view.m_i64HorzPos, 15'000'000);
    bench.Ask("HORIZONTAL:POSITION 3000POINT");
    EXPECT_EQ(bench.view.m_i64HorzPos, 10'000'000);
    bench.Ask("TRIG:A:POS 75");
    EXPECT_EQ(bench.KvTrig.positionPs, 20'000'000);
    EXPECT_EQ(bench.Reply("HOR:TRIGGER:POSITION?"), "75.00%");
}

} // namespace
} // namespace kiv::test
