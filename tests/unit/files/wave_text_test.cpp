#include "base/file.h"
#include "files/core/waveform/quick_save.h"
#include "files/core/waveform/reference_file.h"
#include "files/core/waveform/wave_text.h"
#include "unit/files/file_bench.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <sstream>

namespace kiv::test
{
namespace
{

using testing::HasSubstr;

constexpr int kFrameLength = 14096; // 10,000 samples and the margins
constexpr std::int64_t kRate = 100'000'000;
constexpr std::int64_t kPeriod = 10'000; // at kRate

struct WaveText : testing::Test
{
    FileBench<OnBoardInstrument> bench;
    OnBoardInstrument& instrument = bench.instrument;

    WaveText()
    {
        instrument.SetFrame(kFrameLength, kRate, [](int channel, int index) { return (index % 200) - 100 + channel; });
    }

    std::optional<RefSlot> ReadFile(const std::filesystem::path& path) const
    {
        std::ifstream file(path, std::ios::binary);
        return ReadWaveText(file);
    }

    static std::optional<RefSlot> ReadText(const std::string& text, const RefSlot& previous = {})
    {
        std::istringstream file(text);
        return ReadWaveText(file, previous);
    }

    std::int64_t TimeOfIndex(std::int64_t index) const
    {
        return (index - instrument.frame.m_AcqBlock.triggerIndex) * kPeriod;
    }
};

TEST_F(WaveText, BothWritersReadBackToTheSameValues)
{
    const std::filesystem::path whole = bench.folder / "whole.kivw";
    const std::filesystem::path range = bench.folder / "range.kivw";
    instrument.view.m_i64HorzPos = 0;
    ASSERT_TRUE(WriteWholeRecord(instrument, whole, 1));
    ASSERT_EQ(SaveWaveTextFile(instrument, range, 1, WaveRange::Record), WaveSaveResult::Saved);

    // Code c is c millivolts at the input, and the probe multiplies by ten.
    const std::string text = *ReadWholeText(range);
    const std::string head = text.substr(0, 300);
    EXPECT_TRUE(head.starts_with("Zorva Technology Inc. KIVW V1.02;\r\nChannel=2;\r\nTime="));
    EXPECT_THAT(head, HasSubstr(";\r\nTimeUnit=ps;\r\nVoltUnit=uV;\r\nStart=-50000000;\r\nEnd=50000000;\r\n"
                                "Period=10000;\r\n"));
    EXPECT_THAT(head, HasSubstr("VoltDiv=2000;\r\n"));
    EXPECT_THAT(head, HasSubstr("Data=-510000,\r\n-500000,\r\n"));
    EXPECT_TRUE(text.ends_with(",\r\n-520000;\r\n"));
    EXPECT_THAT(ReadWholeText(whole)->substr(0, 400), HasSubstr(",\r\n     -500000,\r\n"));

    const RefSlot fromWhole = *ReadFile(whole);
    const RefSlot fromRange = *ReadFile(range);
    EXPECT_EQ(fromRange.Channel, 2);
    EXPECT_EQ(fromRange.Period, kPeriod);
    EXPECT_EQ(fromRange.End, 50'000'000 - kPeriod);
    EXPECT_EQ(fromRange.FileVoltDiv, 2000);
    EXPECT_EQ(fromRange.TimeDiv, instrument.timeBase.i64TimeDiv);
    ASSERT_EQ(fromRange.Data.size(), 10'000u + 1024);
    EXPECT_EQ(fromRange.Data[9999], -520'000);
    EXPECT_EQ(fromRange.Data[10'000], 0);
    const auto values = [](const RefSlot& slot) {
        return std::vector(slot.Data.begin(), slot.Data.begin() + (slot.End - slot.Start) / slot.Period + 1);
    };
    EXPECT_EQ(values(fromWhole), values(fromRange));
}

TEST(WaveTextOfSoftwareCalibratedUnits, TakesTheCalibrationTablesAndTheChannelsProbe)
{
    FileBench<SoftwareCalInstrument> bench;
    SoftwareCalInstrument& instrument = bench.instrument;
    instrument.channels.iProbe[0] = 100;
    instrument.SetFrame(2000, kRate, [](int, int index) { return index % 100; });
    instrument.frame.m_AcqBlock.gainMv.fill(0); // only on-board units bring their own
    ASSERT_TRUE(WriteWholeRecord(instrument, bench.folder / "whole.kivw", 0));
    ASSERT_EQ(SaveWaveTextFile(instrument, bench.folder / "range.kivw", 0, WaveRange::Record), WaveSaveResult::Saved);

    std::ifstream wholeFile(bench.folder / "whole.kivw", std::ios::binary);
    std::ifstream rangeFile(bench.folder / "range.kivw", std::ios::binary);
    const RefSlot whole = *ReadWaveText(wholeFile);
    const RefSlot range = *ReadWaveText(rangeFile);
    const auto valueAt = [](const RefSlot& slot, std::int64_t time) {
        return slot.Data[static_cast<std::size_t>((time - slot.Start) / slot.Period)];
    };
    for (const std::int64_t time : {5 * kPeriod, -37 * kPeriod})
    {
        EXPECT_NE(valueAt(range, time), 0);
        EXPECT_EQ(valueAt(range, time), valueAt(whole, time));
    }
}

TEST_F(WaveText, SavesACursorRangeOfTenPeriodsUpToTheEndOfTheRecord)
{
    const std::int64_t last = TimeOfIndex(2048 + 10'000);
    struct Case
    {
        std::int64_t from;
        std::int64_t to;
        WaveSaveResult result;
    };
    for (const Case& c :
         {Case{0, 10 * kPeriod, WaveSaveResult::Saved}, Case{10 * kPeriod - 1, 0, WaveSaveResult::RangeTooSmall},
          Case{last, last - 20 * kPeriod, WaveSaveResult::Saved}, Case{0, last + kPeriod, WaveSaveResult::OverRange},
          Case{TimeOfIndex(2047), 0, WaveSaveResult::OverRange}})
    {
        instrument.cursors.i64CsrTime = {c.from, c.to};
        const std::filesystem::path path = bench.folder / "cursors.kivw";
        std::filesystem::remove(path);
        EXPECT_EQ(SaveWaveTextFile(instrument, path, 0, WaveRange::Cursors), c.result) << c.from << " " << c.to;
        EXPECT_EQ(PathExists(path), c.result == WaveSaveResult::Saved);
    }
}

TEST_F(WaveText, RefusesAnAbsentChannelAndReportsAFileThatCannotBeWritten)
{
    EXPECT_EQ(SaveWaveTextFile(instrument, bench.folder / "a.kivw", 2, WaveRange::Record), WaveSaveResult::NoChannel);
    EXPECT_FALSE(WriteWholeRecord(instrument, bench.folder / "a.kivw", 5));
    EXPECT_EQ(SaveWaveTextFile(instrument, bench.folder / "no folder" / "a.kivw", 0, WaveRange::AroundTrigger),
              WaveSaveResult::NotWritten);
}

TEST_F(WaveText, ReadsOlderVersionsAndOtherUnits)
{
    const auto read = [&](std::string_view version, std::string_view keys) {
        return ReadText("Zorva Technology Inc. KIVW " + std::string(version) +
                        ";\r\nStart=-4;\r\nEnd=4;\r\nPeriod=1;\r\nVoltDiv=100;\r\n" + std::string(keys) +
                        "Data=1,\r\n2,\r\n3;\r\n");
    };
    EXPECT_EQ(read("V1.01", "TimeDiv=100000;\r\n")->FileTimeDiv, 1'000'000);
    EXPECT_EQ(read("V1.00", "TimeDiv=100000;\r\n")->TimeDiv, 100'000);
    EXPECT_EQ(read("V1.02", "TimeDiv=100000;\r\n")->TimeDiv, 100'000);

    const RefSlot other = *read("V1.02", "TimeDiv=5;\r\nTimeUnit=NS;\r\nVoltUnit=mV;\r\nTrigPos=9000000000;\r\n");
    EXPECT_EQ(other.Start, -4'000);
    EXPECT_EQ(other.Period, 1'000);
    EXPECT_EQ(other.End, 3'000);
    EXPECT_EQ(other.TrigPos, 9'000'000'000'000);
    EXPECT_EQ(other.Data[2], 3'000);
    EXPECT_EQ(other.Data[3], 0); // fewer values than the range holds
}

TEST_F(WaveText, RefusesWhatCannotBeDrawn)
{
    const std::string keys = "Start=0;\r\nEnd=100;\r\nPeriod=10;\r\nTimeDiv=1000;\r\nVoltDiv=50;\r\n";
    ASSERT_TRUE(ReadText("Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "Data=1;\r\n"));
    for (const std::string& text : {
             "Zorva Technology Inc. KIVW V1.03;\r\n" + keys + "Data=1;\r\n",
             "\xEF\xBB\xBFZorva Technology Inc. KIVW V1.02;\r\n" + keys + "Data=1;\r\n",
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys,
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "Period=0;\r\nData=1;\r\n",
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "Period=-10;\r\nData=1;\r\n",
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "TimeDiv=0;\r\nData=1;\r\n",
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "VoltDiv=-5;\r\nData=1;\r\n",
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "End=0;\r\nData=1;\r\n",
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "End=9;\r\nData=1;\r\n", // less than a period
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "Period=1;\r\nEnd=9000000000000000000;\r\nData=1;\r\n",
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys + "Period=1;\r\nEnd=2000000;\r\nData=1;\r\n",
             "Zorva Technology Inc. KIVW V1.02;\r\n" + keys +
                 "Start=-9223372036854775807;\r\nEnd=9223372036854775807;\r\nData=1;\r\n",
         })
        EXPECT_FALSE(ReadText(text)) << text;
}

TEST_F(WaveText, LoadedIntoASlotMakeItTheSelectedOneAndARefusalLeavesItAsItWas)
{
    ASSERT_EQ(SaveWaveTextFile(instrument, bench.folder / "ok.kivw", 0, WaveRange::AroundTrigger),
              WaveSaveResult::Saved);
    ASSERT_TRUE(WriteWholeFile(bench.folder / "bad.kivw", "Zorva Technology Inc. KIVW V1.02;\r\nPeriod=0;\r\n"));
    References& references = instrument.references;

    EXPECT_EQ(LoadReferenceFile(bench.links, 1, bench.folder / "ok.kivw"), ReferenceLoadResult::Loaded);
    EXPECT_EQ(LoadReferenceFile(bench.links, 3, bench.folder / "ok.kivw"), ReferenceLoadResult::Loaded);
    EXPECT_EQ(references.m_iRefState,
              (std::array{RefState::Empty, RefState::Shown, RefState::Empty, RefState::Selected}));
    EXPECT_EQ(bench.analysis.measuredRefs, (std::vector{1, 3}));

    const std::vector<std::int64_t> before = references.slots[3].Data;
    EXPECT_EQ(LoadReferenceFile(bench.links, 3, bench.folder / "bad.kivw"), ReferenceLoadResult::Refused);
    EXPECT_EQ(LoadReferenceFile(bench.links, 3, bench.folder / "none.kivw"), ReferenceLoadResult::Missing);
    EXPECT_EQ(LoadReferenceFile(bench.links, 4, bench.folder / "ok.kivw"), ReferenceLoadResult::Refused);
    EXPECT_EQ(references.slots[3].Data, before);
    EXPECT_EQ(references.m_iRefState[3], RefState::Selected);
    EXPECT_EQ(bench.analysis.measuredRefs.size(), 2u);

    ClearReference(instrument, 3);
    EXPECT_EQ(references.m_iRefState[3], RefState::Empty);
    EXPECT_EQ(references.slots[3].Time, -1);
    EXPECT_TRUE(references.slots[3].Data.empty());
}

TEST_F(WaveText, HandWrittenOlderOnesLoad)
{
    const std::filesystem::path samples = ProjectFolder() / "tests/fuzz/corpus/wave_text";
    const RefSlot v101 = *ReadFile(samples / "v101.kivw");
    EXPECT_EQ(v101.TimeDiv, 1'000'000);
    EXPECT_EQ(v101.End, 40'000);
    EXPECT_EQ(v101.Data[2], 300'000);

    const RefSlot v100 = *ReadFile(samples / "v100_ns_mv.kivw");
    EXPECT_EQ(v100.Channel, 2);
    EXPECT_EQ(v100.Period, 10'000);
    EXPECT_EQ(v100.Data[0], -200'000);
    EXPECT_EQ(v100.Vamp, 400'000);
}

TEST_F(WaveText, PassFailSavesCountOnFromTheLoggersWithinASecond)
{
    QuickSaver saver(bench.links);
    saver.QuickSave();
    saver.SaveFailedFrame(0);
    saver.SaveFailedFrame(0);

    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(instrument.files.m_strQuickSaveDir))
        names.insert(entry.path().filename().string());
    std::size_t logged = 0;
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
        logged += instrument.KvTrig.IsChannelOn(channel) ? 1 : 0;
    ASSERT_GT(logged, 0u);
    EXPECT_EQ(names.size(), logged + 2) << "no save overwrote another";
    EXPECT_TRUE(std::ranges::all_of(names, [](const std::string& name) { return name.ends_with(".kivw"); }));
}

TEST_F(WaveText, EachChannelFileIsNamedInTheHintLineAndAFailureBeeps)
{
    QuickSaver saver(bench.links);
    saver.SaveFailedFrame(1);
    const std::string saved = instrument.display.m_wszInfo.Get();
    EXPECT_THAT(saved, testing::StartsWith("File Saved: "));
    EXPECT_THAT(saved, HasSubstr("CH2_"));
    EXPECT_EQ(instrument.shell.Log().timers.at(TIMER_HINT), kHintPeriodMs);
    EXPECT_EQ(instrument.shell.Log().beeps, 0);

    // A file where the folder should be: the channel file cannot be created.
    std::filesystem::remove_all(instrument.files.m_strQuickSaveDir);
    ASSERT_TRUE(WriteWholeFile(instrument.files.m_strQuickSaveDir, "x"));
    saver.SaveFailedFrame(1);
    EXPECT_THAT(instrument.display.m_wszInfo.Get(), testing::StartsWith("File Save Failed: "));
    EXPECT_EQ(instrument.shell.Log().beeps, 1);
}

} // namespace
} // namespace kiv::test
