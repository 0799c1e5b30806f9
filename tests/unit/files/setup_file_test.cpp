#include "base/file.h"
#include "files/core/setup/setup_file.h"
#include "files/core/setup/setups.h"
#include "instrument/file_key.h"
#include "instrument/settings.h"
#include "unit/files/file_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

template <typename T>
std::vector<T> First4(const PerChannel<T>& values)
{
    return {values.begin(), values.begin() + 4};
}

constexpr std::string_view kBlockEnd = "//====================================================================\r\n";

struct SetupFile : testing::Test
{
    FileBench<OnBoardInstrument> bench{2};
    OnBoardInstrument& instrument = bench.instrument;
    Setups setups{bench.links};

    std::vector<SetupBlock> Read(std::string_view text) const
    {
        std::vector<SetupBlock> blocks;
        EXPECT_TRUE(ReadSetupText(text, instrument, [&](const SetupBlock& block) { blocks.push_back(block); }));
        return blocks;
    }

    // Refused before a single block was handed over.
    bool Refuses(std::string_view text) const
    {
        bool handed = false;
        return !ReadSetupText(text, instrument, [&](const SetupBlock&) { handed = true; }) && !handed;
    }

    // A V1.03 file with one block of the current setup holding these lines.
    static std::string CurrentBlock(std::string_view lines)
    {
        return "Zorva Technology Inc. SETUP V1.03;\r\nSetupNumber=-1;\r\n" + std::string(lines) +
               std::string(kBlockEnd);
    }
};

TEST_F(SetupFile, ReadsBackWhatItsWriterWrote)
{
    SetupRecord setup = CurrentSetup(instrument);
    setup.Time = 1'700'000'000;
    setup.iTrCapture = AcquireMode::HighResolution;
    setup.iAverageSrc = 0b0101;
    setup.iEnvelope = kEndless;
    setup.iVoltDiv = {5, 10, 2000, 10000};
    setup.iGnd = {0, 16000, 8000, 1};
    setup.i64VoltThres = {-5'000'000'000, 1, 2, 3};
    setup.i64VoltThresB = {7, -7, 70, -70};
    setup.iuvVofs = {-100, 200, 0, 1};
    setup.Kvtr.SetSourceChannel(3);
    setup.Kvtr.SetSourceB(TriggerInput::First);
    setup.Kvtr.SetSlope(TriggerSlope::Falling);
    setup.Kvtr.type = TriggerType::Timeout;
    setup.Kvtr.mode = TriggerMode::Normal;
    setup.Kvtr.qualifierPs = 123'456'789'012;
    setup.Kvtr.timeoutLevel = TimeoutLevel::Either;
    setup.Kvtr.holdOffTicks = 77;
    setup.Fluke = "CONF;MEAS";

    const std::string text = WriteSetupText(std::vector{SetupBlock{kCurrentSetupNumber, setup}}, 4);
    EXPECT_THAT(text, HasSubstr("VoltDiv=5, 10, 2000, 10000;\r\n"));
    EXPECT_THAT(text, HasSubstr("BwLimt=0, 0, 0, 0;\r\nuvVofs=-100, 200, 0, 1;\r\nKVTR="));
    EXPECT_THAT(text, HasSubstr("Fluke=CONF~MEAS;\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("FlowFunc")));
    EXPECT_TRUE(text.ends_with(kBlockEnd));

    const std::vector<SetupBlock> blocks = Read(text);
    ASSERT_EQ(blocks.size(), 1u);
    const SetupRecord& read = blocks[0].setup;
    EXPECT_EQ(read.Time, setup.Time);
    EXPECT_EQ(read.iTrCapture, setup.iTrCapture);
    EXPECT_EQ(read.iAverageSrc, setup.iAverageSrc);
    EXPECT_EQ(read.iEnvelope, setup.iEnvelope);
    EXPECT_EQ(First4(read.iVoltDiv), First4(setup.iVoltDiv));
    EXPECT_EQ(First4(read.iGnd), First4(setup.iGnd));
    EXPECT_EQ(First4(read.i64VoltThres), First4(setup.i64VoltThres));
    EXPECT_EQ(First4(read.i64VoltThresB), First4(setup.i64VoltThresB));
    EXPECT_EQ(First4(read.iuvVofs), First4(setup.iuvVofs));
    EXPECT_EQ(read.Kvtr, setup.Kvtr);
    EXPECT_EQ(read.Fluke, setup.Fluke);
}

TEST_F(SetupFile, ReplacesValuesOutOfRangeAsEachKeyWants)
{
    instrument.channels.iGnd[0] = 4321;
    instrument.math.m_iMathVoltDiv = 800;
    struct Case
    {
        std::string_view line;
        std::function<std::int64_t(const SetupRecord&)> field;
        std::int64_t expected;
    };
    const std::vector<Case> cases{
        {"AvgVal=24;", [](const SetupRecord& s) { return s.iAverage; }, 16},
        {"AvgVal=64;", [](const SetupRecord& s) { return s.iAverage; }, 64},
        {"AvgVal=200;", [](const SetupRecord& s) { return s.iAverage; }, 16},
        {"EnvVal=-1;", [](const SetupRecord& s) { return s.iEnvelope; }, kEndless},
        {"MathGnd=-5;", [](const SetupRecord& s) { return s.iMathGnd; }, 8000},
        {"MathVoltDiv=-1;", [](const SetupRecord& s) { return s.MathVoltDiv; }, 16000},
        {"MathVoltDiv=0;", [](const SetupRecord& s) { return s.MathVoltDiv; }, 800},
        {"Acquire=4;", [](const SetupRecord& s) { return static_cast<int>(s.iTrCapture); }, 4},
        {"Acquire=6;", [](const SetupRecord& s) { return static_cast<int>(s.iTrCapture); }, 1},
        {"AvgSrc=16;", [](const SetupRecord& s) { return s.iAverageSrc; }, kAllChannels},
        {"CurCh=4;", [](const SetupRecord& s) { return s.iCurCh; }, 0},
        {"Gnd=20000, 5;", [](const SetupRecord& s) { return s.iGnd[0]; }, 4321},
        {"VoltDiv=4000, 3;", [](const SetupRecord& s) { return s.iVoltDiv[0]; }, 500},
        {"TIMEZONE=3;", [](const SetupRecord& s) { return s.Time; }, 3},
        {"  bwlimit=2, 1;", [](const SetupRecord& s) { return s.iBwLimit[1]; }, 1},
        {"ProbeType=1;", [](const SetupRecord& s) { return static_cast<int>(s.iProbeType[0]); }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const std::vector<SetupBlock> blocks = Read(CurrentBlock(std::string(c.line) + "\r\n"));
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(c.field(blocks[0].setup), c.expected);
    }
}

TEST_F(SetupFile, KeepsTheTriggerSourceAndMapsThatOfOldFiles)
{
    const auto sourceOf = [&](std::string_view word) {
        return Read(CurrentBlock("KVTR=0, " + std::string(word) + ";\r\n"))[0].setup.Kvtr.source & 0xF'003F;
    };
    EXPECT_EQ(sourceOf("65681"), 0x1'0011u); // unit 1, source B the second input: kept
    EXPECT_EQ(sourceOf("393361"), 0x11u);    // unit 6 is absent
    EXPECT_EQ(sourceOf("33"), 0x21u);        // the second channel
    EXPECT_EQ(sourceOf("32770"), 0x32u);     // the external input
    EXPECT_EQ(sourceOf("1"), 0x11u);         // the first channel
}

TEST_F(SetupFile, ReadsOlderVersionsWithTheirTimeBaseAndTriggerLine)
{
    instrument.timeBase.i64TimeDiv = 2'000'000;
    const auto read = [&](std::string_view version, std::string_view lines) {
        return Read("Zorva Technology Inc. SETUP " + std::string(version) + ";\r\nSetupNumber=-1;\r\n" +
                    std::string(lines) + std::string(kBlockEnd))[0]
            .setup;
    };
    EXPECT_EQ(read("V1.02", "TimeDiv=500000;\r\n").i64TimeDiv, 5'000'000);
    EXPECT_EQ(read("V1.02", "TimeDiv=500001;\r\n").i64TimeDiv, 2'000'000);
    EXPECT_EQ(read("V1.03", "TimeDiv=500000;\r\n").i64TimeDiv, 500'000);

    // Ten values: no trigger mode, and nothing beyond the record length.
    const std::int32_t length = instrument.timeBase.RecordLengths().back();
    const SetupRecord old =
        read("V1.01", "KVTR=4096, 16, 250000, 10096, 1000000, -5000, 1, 0, 0, " + std::to_string(length) + ";\r\n");
    EXPECT_EQ(old.Kvtr.flags, 4096u);
    EXPECT_EQ(old.Kvtr.levelUv, 250'000);
    EXPECT_EQ(old.Kvtr.positionPs, -5000);
    EXPECT_EQ(old.Kvtr.mode, instrument.KvTrig.mode);
    EXPECT_EQ(old.Kvtr.captureMode, AcquireMode::Equivalent);
    EXPECT_EQ(old.Kvtr.recordLength, length);
    EXPECT_EQ(old.Kvtr.holdOffTicks, 1);
    EXPECT_EQ(old.Kvtr.qualifierPs, 8000);
    EXPECT_EQ(old.Kvtr.type, TriggerType::Edge);
}

TEST_F(SetupFile, RefusesWhatIsNotAWholeSetupFile)
{
    const std::string good = CurrentBlock("CurCh=1;\r\n");
    for (const std::string& text : {"\xEF\xBB\xBF" + good, " " + good, good.substr(0, good.size() - 75),
                                    "Zorva Technology Inc. SETUP V1.04;\r\n" + good.substr(35),
                                    good + std::string("\0", 1), std::string("Zorva Technology Inc. SETUP V1.03")})
        EXPECT_TRUE(Refuses(text)) << text;
}

TEST_F(SetupFile, EndsItsLastBlockAtTheEndOfTheFileUnlessThatCutsALine)
{
    const std::string head = "Zorva Technology Inc. SETUP V1.03;\r\nSetupNumber=-1;\r\nCurCh=1;\r\nGnd=1000, 2000";
    for (const std::string_view end : {";\r\n", ";", ";\r\n\r\n  ", ";\r\n//=====", "\r\n"})
    {
        const std::vector<SetupBlock> blocks = Read(head + std::string(end));
        ASSERT_EQ(blocks.size(), 1u) << end;
        EXPECT_EQ(blocks[0].setup.iCurCh, 1) << end;
        EXPECT_EQ(blocks[0].setup.iGnd[0], 1000) << end;
        EXPECT_EQ(blocks[0].setup.iGnd[1], 2000) << end;
    }
    // Cut inside the value or inside the next line.
    for (const std::string_view end :
         {"", "0", ";\r\nProbe=1", ";\r\nFluke=*R", ";\r\n//=====\r\nSetupNum", ";\r\nSetupNumber=2;\r\nTime=15"})
        EXPECT_TRUE(Refuses(head + std::string(end))) << end;
}

// A slot's block that follows the current setup begins from the settings that the current setup has brought.
TEST_F(SetupFile, StoresASlotThatFollowsTheCurrentSetupFromThatSetup)
{
    instrument.timeBase.i64TimeDiv = 2'000'000;
    instrument.channels.iCurCh = 0;
    instrument.channels.imvVoltDiv = ForEveryChannel(200);
    instrument.channels.iGnd[0] = 10000;
    instrument.channels.iGnd[1] = 4000;
    instrument.channels.iProbe[0] = 1;
    instrument.channels.iProbe[1] = 10;
    const std::string text = "Zorva Technology Inc. SETUP V1.03;\r\nSetupNumber=-1;\r\nTimeDiv=1000000;\r\n"
                             "CurCh=1;\r\nGnd=12000, 20000;\r\nVoltDiv=500, 8000;\r\nProbe=10, 1;\r\n"
                             "SetupNumber=2;\r\nTime=1591020309;\r\n";
    ASSERT_TRUE(WriteWholeFile(bench.folder / "slot.set", text));
    ASSERT_TRUE(setups.ImportSetupFile(bench.folder / "slot.set", SetupScope::WithSlots));

    // 20000 is off the screen, so the second channel keeps its ground; 8000 is eight times the 1 V code.
    EXPECT_EQ(instrument.timeBase.i64TimeDiv, 1'000'000);
    EXPECT_EQ(instrument.channels.iCurCh, 1);
    EXPECT_THAT(First4(instrument.channels.imvVoltDiv), ElementsAre(500, 1000, 200, 200));
    EXPECT_EQ(instrument.channels.iGnd[0], 12000);
    EXPECT_EQ(instrument.channels.iGnd[1], 4000);
    const SetupRecord slot = *setups.LoadSetupSlot(2);
    EXPECT_EQ(slot.Time, 1'591'020'309);
    EXPECT_EQ(instrument.files.m_i64SetupTime[2], 1'591'020'309);
    EXPECT_EQ(slot.i64TimeDiv, 1'000'000);
    EXPECT_EQ(slot.iCurCh, 1);
    EXPECT_THAT(First4(slot.iVoltDiv), ElementsAre(500, 1000, 200, 200));
    EXPECT_THAT(First4(slot.iGnd), ElementsAre(12000, 4000, instrument.channels.iGnd[2], instrument.channels.iGnd[3]));
    EXPECT_THAT(First4(slot.iProbe), ElementsAre(10, 1, instrument.channels.iProbe[2], instrument.channels.iProbe[3]));

    // Cut inside the slot's block, the same file applies and stores nothing, although the current setup had ended.
    instrument.timeBase.i64TimeDiv = 2'000'000;
    setups.DeleteSetupSlot(2);
    bench.controls.calls.clear();
    ASSERT_TRUE(WriteWholeFile(bench.folder / "slot.set", text.substr(0, text.size() - 6)));
    EXPECT_FALSE(setups.ImportSetupFile(bench.folder / "slot.set", SetupScope::WithSlots, true));
    EXPECT_TRUE(bench.controls.calls.empty());
    EXPECT_EQ(instrument.timeBase.i64TimeDiv, 2'000'000);
    EXPECT_EQ(setups.LoadSetupSlot(2)->Time, 0);
}

TEST_F(SetupFile, RefusedOnImportChangesNothingAndSaysSo)
{
    ASSERT_TRUE(WriteWholeFile(bench.folder / "cut.set", CurrentBlock("CurCh=1;\r\n").substr(0, 60)));
    const TriggerRecord before = instrument.KvTrig;
    EXPECT_FALSE(setups.ImportSetupFile(bench.folder / "cut.set", SetupScope::WithSlots));
    EXPECT_FALSE(setups.ImportSetupFile(bench.folder / "missing.set", SetupScope::Current, true));
    EXPECT_THAT(instrument.shell.Log().boxes, ElementsAre("Data Error."));
    EXPECT_TRUE(bench.controls.calls.empty());
    EXPECT_EQ(instrument.KvTrig, before);
}

TEST_F(SetupFile, HoldsTheSlotsThatAreInUseAndNeverTheUndoSlot)
{
    for (const int slot : {1, 6, 39})
    {
        instrument.files.m_i64SetupTime[slot] = 1000 + slot;
        setups.SaveSetupSlot(slot);
    }
    const std::filesystem::path path = bench.folder / "all.set";
    ASSERT_TRUE(setups.ExportSetupFile(path, SetupScope::WithSlots));
    const std::string text = *ReadWholeText(path);
    const std::vector<SetupBlock> blocks = Read(text);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].number, 1);
    EXPECT_EQ(blocks[2].number, 6);
    EXPECT_EQ(blocks[2].setup.Time, 1006);
    EXPECT_EQ(text.find("FlowFunc"), text.rfind("FlowFunc")); // only slot 6 has one
    EXPECT_GT(text.find("FlowFunc"), text.find("SetupNumber=6;"));
}

TEST_F(SetupFile, StoresItsSlotsOnlyWhenAskedAndKeepsTheirLines)
{
    SetupRecord stored = CurrentSetup(instrument);
    stored.Time = 7;
    stored.Fluke = "READ?";
    setups.SaveSetupSlot(5, stored);
    const std::string text = "Zorva Technology Inc. SETUP V1.03;\r\nSetupNumber=5;\r\nTime=77;\r\nCurCh=1;\r\n" +
                             std::string(kBlockEnd) + "SetupNumber=-1;\r\nCurCh=2;\r\n" + std::string(kBlockEnd);
    ASSERT_TRUE(WriteWholeFile(bench.folder / "slot.set", text));

    ASSERT_TRUE(setups.ImportSetupFile(bench.folder / "slot.set", SetupScope::Current));
    EXPECT_EQ(instrument.channels.iCurCh, 2);
    EXPECT_EQ(setups.LoadSetupSlot(5)->Time, 7);

    ASSERT_TRUE(setups.ImportSetupFile(bench.folder / "slot.set", SetupScope::WithSlots));
    const SetupRecord slot = *setups.LoadSetupSlot(5);
    EXPECT_EQ(slot.Time, 77);
    EXPECT_EQ(slot.iCurCh, 1);
    EXPECT_EQ(slot.Fluke, "READ?");
    EXPECT_EQ(instrument.files.m_i64SetupTime[5], 77);
}

TEST_F(SetupFile, ThatCannotBeWrittenIsReportedAndLeavesTheOldOneWhole)
{
    const std::filesystem::path folder = bench.folder / "a folder.set";
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(setups.ExportSetupFile(folder, SetupScope::Current));
    EXPECT_THAT(instrument.shell.Log().boxes, ElementsAre(HasSubstr("a folder.set\" Can't Overwrite!")));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(SetupFile, LoadsHandWrittenSamplesOfEachVersion)
{
    const std::filesystem::path samples = ProjectFolder() / "tests/fuzz/corpus/setup_file";
    ASSERT_TRUE(setups.ImportSetupFile(samples / "v101.set", SetupScope::Current));
    EXPECT_EQ(instrument.timeBase.i64TimeDiv, 2'500'000);
    EXPECT_EQ(instrument.channels.imvVoltDiv[0], 1000); // stored in eighths
    EXPECT_EQ(instrument.channels.imvVoltDiv[1], 200);
    EXPECT_EQ(instrument.KvTrig.SourceA(), TriggerInput::Second);

    ASSERT_TRUE(setups.ImportSetupFile(samples / "v102.set", SetupScope::WithSlots));
    EXPECT_EQ(instrument.timeBase.i64TimeDiv, 5'000'000);
    EXPECT_EQ(instrument.KvTrig.SourceA(), TriggerInput::External);
    EXPECT_EQ(instrument.KvTrig.mode, TriggerMode::Normal);
    EXPECT_EQ(instrument.channels.CouplingOf(0), Coupling::Ground);
    EXPECT_EQ(setups.LoadSetupSlot(2)->Fluke, "*RST;MEAS:VOLT:DC?");
    EXPECT_EQ(setups.LoadSetupSlot(2)->i64TimeDiv, 1'000'000);

    ASSERT_TRUE(setups.ImportSetupFile(samples / "v103.set", SetupScope::WithSlots));
    EXPECT_EQ(instrument.acquire.iTrCapture, AcquireMode::HighResolution);
    EXPECT_EQ(instrument.channels.imvVoltDiv[1], 50);
    EXPECT_EQ(setups.LoadSetupSlot(7)->iFlowFunc, 3);
    EXPECT_TRUE(instrument.shell.Log().boxes.empty());
}

} // namespace
} // namespace kiv::test
