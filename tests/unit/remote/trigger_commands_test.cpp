#include "unit/support/remote_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

TEST(TriggerCommands, SetAndReadBackModeSourceAndCoupling)
{
    RemoteBench bench(kOnBoard, 2);
    const Exchange exchanges[] = {
        {"TRIGGER:A:MODE SINGLE", "TRIG:A:MODE?", "2"},
        {"TRIG:A:MODE  AUTO", "TRIG:A:MODE?", "2"}, // word 1 is empty
        {"trig:a:mode normal", "TRIG:A:MODE?", "1"},
        {"TRIG:A:SOURCE CH4", "TRIG:A:SOURCE?", "CH4"},
        {"TRIG:A:SOURCE CH5", "TRIG:A:SOURCE?", "CH4"},
        {"TRIG:A:SOURCE CH0", "TRIG:A:SOURCE?", "CH4"},
        {"TRIG:A:SOURCE CHX", "TRIG:A:SOURCE?", "CH4"},
        {"TRIG:A:SOURCE EXT", "TRIG:A:SOURCE?", "EXT"},
        {"TRIG:A:SOURCE CH1", "TRIG:A:SOURCE?", "CH1"},
        {"TRIG:A:COUPLING HFR", "TRIG:A:COUP?", "HFREJ"},
        {"TRIG:A:COUP NOISE", "TRIG:A:COUPLING?", "NOISEREJ"},
        {"TRIG:A:COUP LFREJ", "TRIG:A:COUP?", "LFREJ"},
        {"TRIG:A:COUP SOMETHING", "TRIG:A:COUP?", "DC"},
    };
    ExpectReadBacks(bench, exchanges);
    EXPECT_EQ(bench.KvTrig.mode, TriggerMode::Normal);
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Trigger);
}

TEST(TriggerCommands, SettersKeepToWhatThePanelAllows)
{
    RemoteBench bench(kOnBoard);
    bench.roll.m_fRollMode = true; // the TRIGGER page locks its mode and condition out
    bench.hardware.settings.clear();
    bench.Ask("TRIG:A:MODE SINGLE");
    bench.Ask("TRIG:A:MET RUNT LOW G 20NS");
    EXPECT_EQ(bench.KvTrig.mode, TriggerMode::Auto);
    EXPECT_EQ(bench.KvTrig.runtCondition, 0);
    // The record is sent all the same, as after a press on a locked item.
    EXPECT_THAT(bench.hardware.settings, testing::Contains(SettingCode::Trigger));
}

TEST(TriggerCommands, SourceUnderLogicMethodsPicksTheInputAndKeepsItsInversion)
{
    RemoteBench bench(kOnBoard);
    bench.Ask("TRIG:A:METHOD PATTERN !CH1 AND CH2");
    bench.Ask("TRIG:A:SOURCE CH2");
    EXPECT_EQ(bench.KvTrig.SourceA(), TriggerInput::Second);
    EXPECT_TRUE(bench.KvTrig.PatternInverts(0));
    bench.Ask("TRIG:A:SOURCE EXT");
    EXPECT_EQ(bench.Reply("TRIG:A:SOURCE?"), "EXT");
}

TEST(TriggerCommands, LevelsAreReadInVoltsOrAmperesAtTheProbeTip)
{
    RemoteBench bench(kOnBoard);
    bench.channels.iProbe[0] = 10;
    const Exchange exchanges[] = {
        {"TRIG:A:THRESHOLD 500MV", "TRIG:A:THRES?", "0.500000V"},
        {"TRIG:A:THRES 2", "TRIG:A:THRES?", "2.000000V"},
        {"TRIG:A:THRES 300uV", "TRIG:A:THRES?", "0.000300V"},
    };
    ExpectReadBacks(bench, exchanges);
    EXPECT_EQ(bench.channels.i64VoltThres[0], 30);

    // Runt carries a second level on source A.
    bench.Ask("TRIG:A:METHOD RUNT HIGH");
    bench.Ask("TRIG:A:THRES 1V -1V");
    EXPECT_EQ(bench.Reply("TRIG:A:THRES?"), "1.000000V -1.000000V");
    bench.Ask("TRIG:A:THRES  2V"); // an empty first word is 0
    EXPECT_EQ(bench.Reply("TRIG:A:THRES?"), "0.000000V 2.000000V");

    // A current probe of 100 mV/A reads amperes; the reply stays in volts at the tip.
    bench.Ask("CH1:PROBETYPE CURRENT");
    bench.Ask("TRIG:A:THRES 1.5");
    EXPECT_EQ(bench.channels.i64VoltThres[0], 150'000);
    bench.Ask("TRIG:A:THRES 500MA 2V");
    EXPECT_EQ(bench.channels.i64VoltThres[0], 50'000);
    EXPECT_EQ(bench.channels.i64VoltThresB[0], 2'000'000);
}

TEST(TriggerCommands, PositionOfTheLastFrame)
{
    RemoteBench bench(kOnBoard);
    bench.frame.m_AcqBlock.sampleRate = 0;
    EXPECT_EQ(bench.Reply("TRIG:A:POSITION?"), "50.00%");

    bench.frame.m_AcqBlock.sampleRate = 1'000'000'000;
    bench.frame.m_AcqBlock.trigger.recordLength = 10'000; // 10 us
    bench.frame.m_AcqBlock.timeOffsetPs = 2'500'000;
    EXPECT_EQ(bench.Reply("TRIG:A:POS?"), "75.00%");
}

TEST(TriggerCommands, TheBTriggerTakesNothing)
{
    RemoteBench bench(kOnBoard);
    const TriggerRecord before = bench.KvTrig;
    EXPECT_EQ(bench.Reply("TRIGGER:B:MODE?"), "(none)");
    EXPECT_EQ(bench.Reply("TRIG:B:MODE SINGLE"), "(none)");
    EXPECT_EQ(bench.KvTrig, before);
}

TEST(TriggerMethodCommands, EverySetterReadsBackThroughMethodQuery)
{
    RemoteBench bench(kOnBoard);
    const Exchange exchanges[] = {
        {"TRIG:A:METHOD EDGE FALLING", "TRIG:A:METHOD?", "EDGE FALLING"},
        {"TRIG:A:MET:EDGE", "TRIG:A:MET?", "EDGE RISING"},
        {"TRIG:A:METHOD WIDTH HIGH L 100NS", "TRIG:A:MET?", "WIDTH HIGH L 100000ps"},
        {"TRIG:A:MET WIDTH LOW G 2S", "TRIG:A:MET?", "WIDTH LOW G 2000000000000ps"},
        {"TRIG:A:METHOD:WIDTH EITHER NE 1.5US", "TRIG:A:MET?", "WIDTH EITHER NE 1000000ps"},
        {"TRIG:A:MET:WIDTH HIGH L 999", "TRIG:A:MET?", "WIDTH EITHER NE 1000000ps"},
        {"TRIG:A:MET:WIDTH HIGH L 51S", "TRIG:A:MET?", "WIDTH EITHER NE 1000000ps"},
        {"TRIG:A:MET:WIDTH HIGH X 5NS", "TRIG:A:MET?", "WIDTH EITHER NE 1000000ps"},
        {"TRIG:A:MET:WIDTH HIGH L 5000PS", "TRIG:A:MET?", "WIDTH HIGH L 5000ps"}, // as the reply wrote it
        {"TRIG:A:MET TIMEOUT HIGH 1.5US", "TRIG:A:MET?", "TIMEOUT HIGH 1500000ps"},
        {"TRIG:A:MET TIMEOUT EITHER 1PS", "TRIG:A:MET?", "TIMEOUT HIGH 1500000ps"},
        {"TRIG:A:MET RUNT EITHER", "TRIG:A:MET?", "RUN EITHER"},
        {"TRIG:A:MET RUNT LOW G 20NS", "TRIG:A:MET?", "RUNT LOW G 20000ps"},
        {"TRIG:A:MET RUNT LOUD", "TRIG:A:MET?", "RUNT LOW G 20000ps"},
        {"TRIG:A:MET PATTERN !CH1 OR CH2", "TRIG:A:MET?", "PATTERN !CH1 OR CH2"},
        {"TRIG:A:MET PATTERN CH1 XOR CH2", "TRIG:A:MET?", "PATTERN !CH1 OR CH2"},
        {"TRIG:A:MET STATE CH2 !CH1", "TRIG:A:MET?", "STATE CH2 !CH1"},
        {"TRIG:A:MET STATE !CH1 !CH2", "TRIG:A:MET?", "STATE !CH1 !CH2"},
        {"TRIG:A:MET STATE CH1  CH2", "TRIG:A:MET?", "STATE !CH1 !CH2"},
        {"TRIG:A:MET VIDEO SCANLINE", "TRIG:A:MET?", "VIDEO SCANLINE"},
        {"TRIG:A:MET VIDEO SCANLINE 21", "TRIG:A:MET?", "VIDEO SCANLINE 21"},
        {"TRIG:A:MET VIDEO EVEN FIELD", "TRIG:A:MET?", "VIDEO EVEN FIELD"},
        {"TRIG:A:MET WINDOW ENTER", "TRIG:A:MET?", ""},
    };
    ExpectReadBacks(bench, exchanges);
    EXPECT_EQ(bench.KvTrig.type, TriggerType::Window);
    EXPECT_EQ(bench.KvTrig.windowCondition, WindowCondition::Enter);
}

TEST(TriggerMethodCommands, StateTakesSourceAFromTheFirstOperand)
{
    RemoteBench bench(kOnBoard);
    bench.Ask("TRIG:A:MET STATE CH2 CH1");
    EXPECT_EQ(bench.KvTrig.type, TriggerType::State);
    EXPECT_EQ(bench.KvTrig.SourceA(), TriggerInput::Second);
    EXPECT_EQ(bench.KvTrig.SourceB(), TriggerInput::First);
    EXPECT_FALSE(bench.KvTrig.StateInverts(0) || bench.KvTrig.StateInverts(1));
}

TEST(TriggerMethodCommands, AnUnknownVideoModeLeavesTheRecordUnsent)
{
    RemoteBench bench(kOnBoard);
    bench.hardware.settings.clear();
    bench.Ask("TRIG:A:MET VIDEO SOMETHING");
    EXPECT_EQ(bench.KvTrig.type, TriggerType::Video);
    EXPECT_THAT(bench.hardware.settings, testing::IsEmpty());

    bench.Ask("TRIG:A:MET VIDEO FIELD");
    EXPECT_THAT(bench.hardware.settings, testing::Contains(SettingCode::Trigger));
}

} // namespace
} // namespace kiv::test
