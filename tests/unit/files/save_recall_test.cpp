#include "base/file.h"
#include "files/core/waveform/save_recall.h"
#include "unit/files/file_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

TEST(QuickSaveNames, SortByTimeThenChannelAndLabelTheirSlot)
{
    std::vector<std::string> names{"CH1_2020-06-01_10-00-00_000.kivw", "CH10_2020-06-01_09-00-00_000.kivw",
                                   "CH2_2020-06-01_09-00-00_000.kivw", "CH1_2020-06-01_09-00-00_000.kivw",
                                   "CH3_2020-05-31_23-59-59_000.kivw"};
    std::ranges::stable_sort(names, [](const auto& a, const auto& b) { return CompareQuickSaveNames(a, b) < 0; });
    EXPECT_THAT(names, ElementsAre("CH3_2020-05-31_23-59-59_000.kivw", "CH1_2020-06-01_09-00-00_000.kivw",
                                   "CH2_2020-06-01_09-00-00_000.kivw", "CH10_2020-06-01_09-00-00_000.kivw",
                                   "CH1_2020-06-01_10-00-00_000.kivw"));

    EXPECT_EQ(ReferenceLabelOf("CH1_2020-06-01_14-05-09_000.kivw"), "2020/06/01\n14:05:09");
    EXPECT_EQ(ReferenceLabelOf("CH12_2021-12-31_23-59-58.kivw"), "2021/12/31\n23:59:58");
    for (const std::string_view other :
         {"notes.kivw", "CH_2020-06-01_14-05-09.kivw", "CH13_2020-06-01_14-05-09.kivw", "CHX_2020-06-01_14-05-09.kivw"})
    {
        EXPECT_FALSE(ReferenceLabelOf(other)) << other;
        EXPECT_EQ(CompareQuickSaveNames(other, "CH1_2020-06-01_10-00-00_000.kivw"), 0) << other;
    }
    EXPECT_FALSE(IsQuickSaveName("CH0_2020-06-01_14-05-09.kivw"));
    EXPECT_FALSE(ReferenceLabelOf("CH1_2020.kivw"));
    EXPECT_EQ(EmptyReferenceLabel(0, Language::English), "Empty\nRef 1");
    EXPECT_EQ(EmptyReferenceLabel(3, Language::French), "Vide\nRéf 4");
}

struct SaveRecallDialog : testing::Test
{
    FileBench<OnBoardInstrument> bench{2};
    CapturePause pause{bench.links};
    SaveRecall saveRecall{bench.links, pause};

    SaveRecallDialog()
    {
        bench.instrument.SetFrame(14096, 100'000'000, [](int, int index) { return index % 50; });
    }
};

TEST_F(SaveRecallDialog, MakesTheFolderListsItsWaveformsAndCyclesTheChannels)
{
    EXPECT_TRUE(saveRecall.ListFiles().empty());
    EXPECT_TRUE(std::filesystem::is_directory(bench.folder / "QuickSave"));
    for (const char* name : {"CH2_2020-06-01_09-00-00_000.kivw", "CH1_2020-06-01_10-00-00_000.kivw", "other.txt"})
        ASSERT_TRUE(WriteWholeFile(bench.folder / "QuickSave" / name, "x"));
    EXPECT_THAT(saveRecall.ListFiles(),
                ElementsAre("CH2_2020-06-01_09-00-00_000.kivw", "CH1_2020-06-01_10-00-00_000.kivw"));

    int channel = 0;
    std::vector<int> seen;
    for (int press = 0; press < 5; ++press)
        seen.push_back(channel = saveRecall.NextChannel(channel));
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 0, 1));
}

TEST_F(SaveRecallDialog, SavesOnceTheCaptureHasStoppedAndLetsItRunAgain)
{
    OnBoardInstrument& instrument = bench.instrument;
    bench.controls.captureThreadAlive = true;
    instrument.run.m_fStopped = false;
    instrument.run.m_iRunState = RunState::Armed;

    EXPECT_FALSE(saveRecall.QuickSave(1, WaveRange::Record));
    EXPECT_TRUE(instrument.run.m_fRunStopRequest.exchange(false));
    EXPECT_FALSE(saveRecall.QuickSave(1, WaveRange::Record));
    EXPECT_FALSE(instrument.run.m_fRunStopRequest); // asked once only

    instrument.run.m_fStopped = true;
    instrument.run.m_iRunState = RunState::Stop;
    const auto outcome = saveRecall.QuickSave(1, WaveRange::Record);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, WaveSaveResult::Saved);
    EXPECT_TRUE(outcome->name.starts_with("CH2_"));
    EXPECT_TRUE(PathExists(bench.folder / "QuickSave" / outcome->name));
    EXPECT_TRUE(instrument.run.m_fRunStopRequest); // it ran before

    // Stopped before, it stays stopped.
    instrument.run.m_fRunStopRequest = false;
    ASSERT_TRUE(saveRecall.QuickSave(0, WaveRange::Screen));
    EXPECT_FALSE(instrument.run.m_fRunStopRequest);
}

TEST_F(SaveRecallDialog, TellsWhyAWaveformCannotBeSavedOrLoaded)
{
    bench.instrument.cursors.i64CsrTime = {0, 1};
    EXPECT_EQ(saveRecall.QuickSave(0, WaveRange::Cursors)->result, WaveSaveResult::RangeTooSmall);
    EXPECT_FALSE(saveRecall.LoadReference(0, "CH1_2020-06-01_10-00-00_000.kivw"));
    ASSERT_TRUE(WriteWholeFile(bench.folder / "QuickSave" / "CH1_bad.kivw", "not a waveform"));
    EXPECT_FALSE(saveRecall.LoadReference(1, "CH1_bad.kivw"));
    EXPECT_FALSE(saveRecall.LoadReference(4, "CH1_bad.kivw"));
    EXPECT_THAT(bench.instrument.shell.Log().boxes,
                ElementsAre("The range is too small.", "Data omit.", "Data Error."));
    EXPECT_EQ(bench.instrument.shell.Log().beeps, 1);

    EXPECT_TRUE(saveRecall.RemoveFile("CH1_bad.kivw"));
    EXPECT_FALSE(saveRecall.RemoveFile("CH1_bad.kivw"));
    EXPECT_EQ(bench.instrument.shell.Log().beeps, 2);
}

} // namespace
} // namespace kiv::test
