#include "remote/core/command_families.h"
#include "remote/core/command_tree.h"
#include "unit/support/remote_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

// A handler that only writes down how it was called.
struct Seen
{
    std::string command;
    int length = 0;
    int subIndex = 0;
};
std::vector<Seen> g_seen;

void Record(RemoteCommands& remote, std::string command, std::string&, int length, const AcqParamBlock&)
{
    g_seen.push_back({std::move(command), length, remote.m_iRemoteSubIndex});
}

constexpr std::array kTable{
    RemoteCmdEntry{"MODE?", Record},
    RemoteCmdEntry{"MODE", Record},
    RemoteCmdEntry{"POSITION1", Record},
    RemoteCmdEntry{"POSITION2", Record},
};
static_assert(IsWellOrdered(kTable));
static_assert(!IsWellOrdered(std::array{RemoteCmdEntry{"MEAS", Record}, RemoteCmdEntry{"MEASTAG", Record}}));
static_assert(!IsWellOrdered(std::array{RemoteCmdEntry{"mode", Record}}));

TEST(CommandTree, MatchesTheFirstKeywordThatBeginsTheCommand)
{
    EXPECT_EQ(MatchCommandEntry(kTable, "MODE? AUTO"), 0u);
    EXPECT_EQ(MatchCommandEntry(kTable, "MODE AUTO"), 1u);
    EXPECT_EQ(MatchCommandEntry(kTable, "POSITION2 40"), 3u);
    EXPECT_EQ(MatchCommandEntry(kTable, "MOD"), std::nullopt); // shorter than every keyword
    EXPECT_EQ(MatchCommandEntry(kTable, ""), std::nullopt);
    EXPECT_EQ(MatchCommandEntry({}, "MODE"), std::nullopt);
}

TEST(CommandTree, SubTablesStripTheirKeywordAndPassTheLengthTheirRuleAsks)
{
    RemoteBench bench;
    std::string reply;
    const AcqParamBlock block;
    g_seen.clear();

    EXPECT_TRUE(DispatchSubTable(kTable, SubLength::Enclosing, bench.commands, "HOR:MODE 2", reply, 4, block));
    EXPECT_TRUE(DispatchSubTable(kTable, SubLength::Own, bench.commands, "CURS:MODE?", reply, 5, block));
    EXPECT_TRUE(DispatchIndexedSubTable(kTable, SubLength::Own, bench.commands, "VBARS:POSITION2 7", reply, 6, block));
    EXPECT_FALSE(DispatchSubTable(kTable, SubLength::Own, bench.commands, "CURS:FUNC", reply, 5, block));
    EXPECT_FALSE(DispatchSubTable(kTable, SubLength::Own, bench.commands, "CUR", reply, 5, block));

    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].command, "MODE 2");
    EXPECT_EQ(g_seen[0].length, 4);
    EXPECT_EQ(g_seen[1].command, "MODE?");
    EXPECT_EQ(g_seen[1].length, 5);
    EXPECT_EQ(g_seen[2].command, "POSITION2 7");
    EXPECT_EQ(g_seen[2].subIndex, 3);
}

TEST(CommandTree, ChannelTablePassesTheArgumentAndTheChannelOfTheUnitsPresent)
{
    RemoteBench bench(kOnBoard, 6);
    std::string reply;
    const AcqParamBlock block;
    g_seen.clear();

    EXPECT_TRUE(DispatchChannelTable(kTable, bench.commands, "CH2:MODE 100MV", reply, block));
    EXPECT_TRUE(DispatchChannelTable(kTable, bench.commands, "CH12:MODE?", reply, block));
    EXPECT_FALSE(DispatchChannelTable(kTable, bench.commands, "CH13:MODE?", reply, block));
    EXPECT_FALSE(DispatchChannelTable(kTable, bench.commands, "CH0:MODE?", reply, block));
    EXPECT_FALSE(DispatchChannelTable(kTable, bench.commands, "CH", reply, block));

    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].command, "100MV");
    EXPECT_EQ(g_seen[0].length, 1);
    EXPECT_EQ(g_seen[1].command, "");
    EXPECT_EQ(g_seen[1].length, 11);

    RemoteBench twoChannels;
    EXPECT_FALSE(DispatchChannelTable(kTable, twoChannels.commands, "CH3:MODE?", reply, block));
}

TEST(CommandTree, SlotTablesStoreTheSlotAndRefuseOthers)
{
    RemoteBench bench;
    std::string reply;
    const AcqParamBlock block;
    g_seen.clear();

    EXPECT_TRUE(DispatchSlotTable(kTable, 8, bench.commands, "MEASTAG8:MODE X", reply, 7, block));
    EXPECT_FALSE(DispatchSlotTable(kTable, 8, bench.commands, "MEAS9:MODE X", reply, 4, block));
    EXPECT_FALSE(DispatchSlotTable(kTable, 8, bench.commands, "MEAS0:MODE X", reply, 4, block));
    EXPECT_FALSE(DispatchSlotTable(kTable, 8, bench.commands, "MEAS:MODE X", reply, 4, block));

    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].command, "MODE X");
    EXPECT_EQ(g_seen[0].length, 4);
    EXPECT_EQ(g_seen[0].subIndex, 7);
}

TEST(RemoteDispatch, UpperCasesTheCommandAndDropsWhatMatchesNothing)
{
    RemoteBench bench(kSoftwareCal);
    EXPECT_EQ(bench.Reply("*idn?"), "Model:Model-S1, Serial No.:R0");
    EXPECT_EQ(bench.Reply("*NUMCHS? and more"), "2");
    for (const std::string_view dropped : {"", "*", "NOTHING?", "TRIGGER:B:MODE?", "TRIG:B:", "CH3:ON?"})
        EXPECT_EQ(bench.Reply(dropped), "(none)") << dropped;
    EXPECT_THAT(bench.client.monitor, testing::Contains("*idn? -> Model:Model-S1, Serial No.:R0"));
}

TEST(RemoteDispatch, TakesTheCommandOffTheQueueBeforeItRuns)
{
    // A client that sends a second command while it receives the first answer: both run once.
    RemoteBench bench(kSoftwareCal);
    bench.client.onSend = [&] {
        bench.client.onSend = nullptr;
        bench.commands.QueueRemoteCommand("*IDN?");
    };
    EXPECT_THAT(bench.Ask("*NUMCHS?"), testing::ElementsAre("2", "Model:Model-S1, Serial No.:R0"));
    EXPECT_EQ(bench.Reply("*NUMCHS?"), "2");
}

TEST(RemoteDispatch, ResettingTheLinkSelectsChannelOneAndClearsTheWaveStatus)
{
    RemoteBench bench;
    bench.commands.m_iDataSourceCh = 1;
    bench.remote.m_bRemoteStatus = RemoteState::kWaveformReady;
    bench.commands.ResetLink();
    EXPECT_EQ(bench.commands.m_iDataSourceCh, 0);
    EXPECT_EQ(bench.remote.m_bRemoteStatus, 0);
}

} // namespace
} // namespace kiv::test
