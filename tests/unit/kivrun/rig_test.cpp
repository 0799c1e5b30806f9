#include "base/file.h"
#include "kivrun/core/rig_file.h"
#include "unit/support/folders.h"

#include <gmock/gmock.h>

namespace kiv::sim
{
namespace
{

using testing::HasSubstr;

TEST(Rig, ReadsListsOverSeveralLinesWithCommentsAndUnits)
{
    const Rig rig = ParseRig("\xEF\xBB\xBF[unit] ; first\r\nch2 = edges idle=5V active=-500mV \\\r\n"
                             "  period=1ms at=100us, # start\r\n  0.3m,6e-4\r\nprobe2 = 100x\r\n");
    ASSERT_EQ(rig.units.size(), 1u);
    const RigInput& input = rig.units[0].inputs[1];
    EXPECT_DOUBLE_EQ(input.probeGain, 0.01);
    for (const auto& [microseconds, mv] : {std::pair{50, 5000}, {200, -500}, {400, 5000}, {900, -500}, {1050, 5000}})
        EXPECT_NEAR(input.signal.waveform->At(input.signal.PhaseAt(microseconds * kMicrosecond)), mv, 1e-6);
}

TEST(Rig, MistakesNameTheirLine)
{
    const std::initializer_list<std::pair<std::string_view, std::string_view>> cases{
        {"[units]", "expected [rig], [unit] or KEY = VALUE"},
        {"speed = 2", "unknown key \"speed\""},
        {"model = 7A53", "expected a model code"},
        {"id = 12345678901234567", "1 to 16 characters"},
        {"plugged = maybe", "yes or no"},
        {"factory-block = none", "expected measured or nominal"},
        {"ch1 = sawtooth", "unknown signal \"sawtooth\""},
        {"ch1 = sine", "\"frequency\" is missing"},
        {"ch1 = sine frequency=0", "0 is out of range"},
        {"ch1 = sine frequency=1kV", "\"1kV\" is not a number"},
        {"ch1 = dc level=1 duty=5", "unknown option \"duty\""},
        {"ch1 = edges period=1 at=0.5,0.2", "must ascend"},
    };
    for (const auto& [line, message] : cases)
    {
        const auto parse = [text = "[unit]\n\n" + std::string(line)] { ParseRig(text); };
        EXPECT_THAT(parse, testing::ThrowsMessage<RigError>(AllOf(HasSubstr("line 3: "), HasSubstr(message))));
    }
    EXPECT_THROW(ParseRig("[unit]\n[unit]\n[unit]\n[unit]\n[unit]\n[unit]\n[unit]"), RigError);
    // Only a block with measured values tells the program that a unit is the variant.
    EXPECT_THAT([] { ParseRig("[unit]\nfactory-block = nominal\nvariant = yes"); },
                testing::ThrowsMessage<RigError>(HasSubstr("line 3: the variant's factory block is a measured one")));
}

TEST(RigFile, ShippedRigsLoad)
{
    for (const auto& entry : std::filesystem::directory_iterator(test::ProjectFolder() / "rigs"))
    {
        RigFile rig(entry.path(), {});
        EXPECT_EQ(rig.StartError(), "");
        EXPECT_TRUE(rig.GetSimulator().KivHasHw()) << entry.path();
    }
}

TEST(RigFile, UnusableFileGivesDemoModeAndAMessage)
{
    const test::ScratchFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder / "bad.ini", "[unit]\nch1 = ?"));
    RigFile bad(folder / "bad.ini", {});
    EXPECT_THAT(bad.StartError(), HasSubstr("bad.ini: line 2"));
    EXPECT_FALSE(bad.GetSimulator().KivHasHw());
    EXPECT_THAT(RigFile(folder / "missing.ini", {}).StartError(), HasSubstr("cannot be read"));
    EXPECT_EQ(RigFile({}, {}).StartError(), "");
}

TEST(RigFile, FollowsChangesPastABrokenVersionAndLogsCalls)
{
    const test::ScratchFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder / "rig.ini", "log = calls.log\n[unit]"));
    RigFile rig(folder / "rig.ini", {});
    for (const std::string_view text : {"[unit]\nkey-pre", "[unit]\nkey-presses = 1"})
    {
        EXPECT_FALSE(rig.GetSimulator().KivGetHwPara(0).Has(UnitStatus::kRunStopKey));
        ASSERT_TRUE(WriteWholeFile(folder / "rig.ini", text));
        rig.Refresh();
    }
    EXPECT_TRUE(rig.GetSimulator().KivGetHwPara(0).Has(UnitStatus::kRunStopKey));

    rig.GetSimulator().KivRelay(0, Relay::Bandwidth2, 1);
    EXPECT_EQ(ReadWholeText(folder / "calls.log"), "rig changed\nKivRelay(0, 2048, 1)\n");
}

} // namespace
} // namespace kiv::sim
