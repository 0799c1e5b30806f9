#include "unit/support/remote_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

TEST(InstrumentCommands, IdentifyEveryUnitInStackOrder)
{
    RemoteBench one(kSoftwareCal);
    EXPECT_EQ(one.Reply("*IDN?"), "Model:Model-S1, Serial No.:R0");
    RemoteBench two(kOnBoard, 2);
    EXPECT_EQ(two.Reply("*IDN?"), "Model:Model-A2, Serial No.:R0; Model:Model-A2, Serial No.:R1");
    EXPECT_EQ(two.Reply("*NUMCHS?"), "4");
}

TEST(InstrumentCommands, StatusCombinesRunStateSnapshotAndExport)
{
    RemoteBench bench;
    bench.run.m_iRunState = RunState::Stop;
    EXPECT_EQ(bench.Reply("*STB?"), "4");
    bench.remote.m_iLockState = LockState::Taken;
    EXPECT_EQ(bench.Reply("*STB?"), "132");
    bench.files.m_fExportBusy = true;
    EXPECT_EQ(bench.Reply("*STB?"), "388");

    // A single shot reports its own frame, not the snapshot.
    bench.files.m_fExportBusy = false;
    bench.KvTrig.mode = TriggerMode::Single;
    EXPECT_EQ(bench.Reply("*STB?"), "4");
    bench.remote.m_bRemoteStatus = RemoteState::kWaveformReady;
    EXPECT_EQ(bench.Reply("*STB?"), "132");
}

TEST(InstrumentCommands, LockRequestsOneSnapshotOutsideSingleMode)
{
    RemoteBench bench;
    bench.Ask("LOCK");
    EXPECT_EQ(bench.remote.m_iLockState, LockState::Requested);
    bench.remote.m_iLockState = LockState::Taken;
    bench.Ask("LOCK"); // a held snapshot stays
    EXPECT_EQ(bench.remote.m_iLockState, LockState::Taken);
    bench.Ask("UNLOCK");
    EXPECT_EQ(bench.remote.m_iLockState, LockState::None);

    bench.KvTrig.mode = TriggerMode::Single;
    bench.Ask("LOCK");
    EXPECT_EQ(bench.remote.m_iLockState, LockState::None);
}

TEST(InstrumentCommands, ActionsReachTheWindowAndTheUnits)
{
    RemoteBench bench;
    EXPECT_THAT(bench.Ask("*RST"), testing::IsEmpty());
    EXPECT_EQ(bench.client.resets, 1);

    bench.Ask("RUNSTOP");
    EXPECT_EQ(bench.shell.Count(Command::RunStop, kNotifyLeftClick), 1);
    bench.Ask("*SHUTDOWN");
    EXPECT_TRUE(bench.shell.WasAskedToClose());

    bench.Ask("FORCETRIGGER");
    bench.roll.m_fRollMode = true;
    bench.Ask("FORCETRIGGER");
    EXPECT_EQ(bench.hardware.forcedTriggers, 1);
}

TEST(InstrumentCommands, TemperatureInDegreesWithThePeersDegreeSign)
{
    RemoteBench bench;
    bench.hardware.temperature = -40; // sixteenths of a degree
    EXPECT_EQ(bench.Reply("TEMPERATURE?"), "-2.50 \xA2\x58\x43");
}

} // namespace
} // namespace kiv::test
