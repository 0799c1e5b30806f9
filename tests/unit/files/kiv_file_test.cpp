#include "base/file.h"
#include "files/core/files.h"
#include "files/core/waveform/kiv_file.h"
#include "unit/files/file_bench.h"

#include <gmock/gmock.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

constexpr int kBufferLength = 20096;
constexpr std::int64_t kRate = 250'000'000;

int CodeAt(int channel, int index)
{
    return (index * 7 + channel * 1000) % 4000 - 2000;
}

struct KivFiles : testing::Test
{
    FileBench<OnBoardInstrument> recorder{2};
    std::filesystem::path path = recorder.folder / "frame.kiv";

    KivFiles()
    {
        OnBoardInstrument& instrument = recorder.instrument;
        instrument.channels.imvVoltDiv = {500, 1000, 2, 10000};
        instrument.channels.iProbeType[3] = ProbeType::Current;
        instrument.KvTrig.positionPs = 4'000'000;
        instrument.cursors.i64CsrTime = {-123'456, 789};
        instrument.measure.iMeasure[2] = MeasListEntry::OfChannel(2505, 3);
        instrument.SetFrame(kBufferLength, kRate, CodeAt);
        EXPECT_TRUE(WriteKivFile(instrument, path));
    }

    std::optional<KivFile> Read(const std::string& bytes, const Instrument& current) const
    {
        std::istringstream file(bytes, std::ios::binary);
        return ReadKivFile(file, current);
    }
};

TEST_F(KivFiles, HoldTheFrameOfEveryChannelWithItsSettings)
{
    const std::string bytes = *ReadWholeText(path);
    EXPECT_EQ(bytes.size(), 2912u + 4 * 2 * kBufferLength);
    EXPECT_TRUE(bytes.starts_with("Zorva Technology Inc. QTAW V1.00\x02"));

    const OnBoardInstrument reader(1);
    const std::optional<KivFile> file = Read(bytes, reader);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->unitCount, 2);
    EXPECT_EQ(file->block.sampleRate, kRate);
    EXPECT_EQ(file->setup.iVoltDiv[1], 1000);
    EXPECT_EQ(file->setup.iProbeType[3], ProbeType::Current);
    EXPECT_EQ(file->setup.Kvtr.positionPs, 4'000'000);
    EXPECT_EQ(file->cursors.i64CsrTime[0], -123'456);
    EXPECT_EQ(file->iMeasure[2], MeasListEntry::OfChannel(2505, 3));
    for (const int channel : {0, 3})
    {
        const std::span<const std::int16_t> samples = file->block.Samples(channel);
        ASSERT_EQ(samples.size(), std::size_t{kBufferLength});
        EXPECT_EQ(samples.front(), CodeAt(channel, 0));
        EXPECT_EQ(samples.back(), CodeAt(channel, kBufferLength - 1));
        EXPECT_EQ(samples.data(), file->buffers.Half(channel).data());
    }

    std::string otherCase = bytes;
    otherCase.replace(0, 5, "ZORVA");
    EXPECT_TRUE(Read(otherCase, reader));
}

TEST_F(KivFiles, ThatAreForeignCutShortOrInconsistentAreRefused)
{
    const std::string bytes = *ReadWholeText(path);
    const OnBoardInstrument reader(1);
    const auto patched = [&](std::size_t offset, auto value) {
        std::string copy = bytes;
        std::memcpy(copy.data() + offset, &value, sizeof value);
        return copy;
    };
    constexpr std::size_t kBlock = 536;
    for (const std::string& bad :
         {std::string("Zorva Technology Inc. QTAW V1.01") + bytes.substr(32), bytes.substr(0, bytes.size() - 1),
          bytes + "x", bytes.substr(0, 2000), patched(32, std::int32_t{7}), patched(32, std::int32_t{0}),
          patched(36, std::int32_t{9}), patched(40, std::int64_t{0}), patched(48, std::int32_t{4}),
          patched(kBlock + 176, std::int64_t{0}),                      // no sample rate
          patched(kBlock + 196, std::int32_t{kBufferLength + 1}),      // more samples than the buffers hold
          patched(kBlock + 32 + 4, std::int32_t{300}),                 // no volts/div code
          patched(kBlock + 732 + 8, std::int32_t{0}),                  // no probe
          patched(kBlock + 936 + 16, std::int32_t{kBufferLength + 5}), // a sample count the file does not hold
          patched(kBlock + 936 + 88, std::int32_t{99})})               // an unknown trigger type
        EXPECT_FALSE(Read(bad, reader));
}

// A number that is not one turns every sample into one that is not either: the grid fills with colour or bars and
// every measurement reads nothing.
TEST_F(KivFiles, WhoseCalibrationIsNoNumberAreRefused)
{
    const std::string bytes = *ReadWholeText(path);
    const OnBoardInstrument reader(1);
    constexpr std::size_t kBlock = 536;
    constexpr std::size_t kSecondChannel = sizeof(double);
    constexpr std::size_t kCalibrations[] = {288, 384, 480, 576}; // zero code, base, gain, offset
    for (const std::size_t calibration : kCalibrations)
    {
        for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()})
        {
            std::string bad = bytes;
            std::memcpy(bad.data() + kBlock + calibration + kSecondChannel, &value, sizeof value);
            EXPECT_FALSE(Read(bad, reader)) << calibration << ' ' << value;
        }
    }
    std::string flat = bytes;
    constexpr double kNoGain = 0;
    std::memcpy(flat.data() + kBlock + kCalibrations[2] + kSecondChannel, &kNoGain, sizeof kNoGain);
    EXPECT_FALSE(Read(flat, reader)) << "a gain of nothing, by which volts are divided to codes";
}

TEST(KivFile, IsSavedOnlyFromUnitsThatDescribeTheirFrames)
{
    FileBench<DemoInstrument> demo;
    SaveKivFrame(demo.links);
    EXPECT_THAT(demo.instrument.shell.Log().boxes, ElementsAre("Save function for Model-D Series is not available"));
    EXPECT_EQ(demo.windows.questions, 0);
    EXPECT_TRUE(demo.instrument.shell.Log().notices.empty()) << "asked at the instrument, answered there";
    demo.instrument.files.m_strExportPath = demo.folder / "named.kiv";
    SaveKivFrame(demo.links);
    EXPECT_THAT(demo.instrument.shell.Log().notices, ElementsAre("Save function for Model-D Series is not available"))
        << "a remote request is not held";

    FileBench<OnBoardInstrument> bench;
    bench.instrument.KvTrig.recordLength = 1000;
    bench.instrument.SetFrame(2000, kRate);
    bench.windows.answers = {bench.folder / "asked.kiv", bench.folder / "no folder" / "asked.kiv"};
    SaveKivFrame(bench.links);
    EXPECT_EQ(ReadWholeText(bench.folder / "asked.kiv")->size(), 2912u + 2 * 2 * 2000);
    SaveKivFrame(bench.links);
    EXPECT_THAT(bench.instrument.shell.Log().boxes, ElementsAre("File Save Error!"));

    bench.instrument.files.m_strExportPath = bench.folder / "named.kiv";
    SaveKivFrame(bench.links);
    EXPECT_TRUE(PathExists(bench.folder / "named.kiv"));
    EXPECT_EQ(bench.windows.questions, 2);
}

// A frame that could not be loaded again is not saved over the file that is there.
TEST(KivFile, OfARollRecordOrOfAFrameTheReaderWouldRefuseIsNotWritten)
{
    FileBench<OnBoardInstrument> bench;
    OnBoardInstrument& instrument = bench.instrument;
    instrument.KvTrig.recordLength = 1000;
    instrument.SetFrame(2000, kRate);
    const std::filesystem::path named = bench.folder / "named.kiv";
    ASSERT_TRUE(WriteWholeFile(named, "kept"));
    instrument.files.m_strExportPath = named;

    // As a replay leaves it: the ring in the buffers, and the count of the recording.
    instrument.roll.m_fRollMode = true;
    SaveKivFrame(bench.links);
    instrument.roll.m_fRollMode = false;
    instrument.frame.m_AcqBlock.sampleCount = instrument.frame.m_AcqBlock.trigger.bufferLength + 1;
    SaveKivFrame(bench.links);
    // A remote command named the file, so neither box waits for anybody.
    EXPECT_THAT(instrument.shell.Log().notices,
                ElementsAre("Save function is not available in roll mode", "File Save Error!"));
    EXPECT_EQ(instrument.shell.Log().boxes, instrument.shell.Log().notices);
    EXPECT_EQ(ReadWholeText(named), "kept");
    EXPECT_EQ(bench.windows.questions, 0);
}

TEST(KivFile, HandWrittenOneLoads)
{
    const OnBoardInstrument reader(1);
    std::ifstream stream(ProjectFolder() / "tests/fuzz/corpus/kiv_file/sine.kiv", std::ios::binary);
    const std::optional<KivFile> file = ReadKivFile(stream, reader);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->unitCount, 1);
    EXPECT_EQ(file->block.Samples(0)[25], 800);
    EXPECT_EQ(file->block.Samples(1)[25], 0);
    EXPECT_EQ(file->setup.iVoltDiv[0], 500);
}

struct Review : KivFiles
{
    FileBench<OnBoardInstrument> viewer{1};
    Files files{viewer.links};

    void Load(const std::filesystem::path& file)
    {
        viewer.instrument.files.m_strImportPath = file;
        files.review.LoadKivFile();
    }
};

TEST_F(Review, ShowsTheFileAsAStoppedInstrumentOfItsUnits)
{
    OnBoardInstrument& instrument = viewer.instrument;
    const TriggerRecord live = instrument.KvTrig;
    Load(path);

    EXPECT_TRUE(instrument.review.m_bReviewSaved);
    EXPECT_EQ(instrument.review.m_iSavedDevCount, 1);
    EXPECT_EQ(instrument.review.m_SavedTrig, live);
    EXPECT_EQ(instrument.devices.m_iDevCount, 2);
    EXPECT_EQ(instrument.run.m_iRunState, RunState::Stop);
    EXPECT_TRUE(instrument.run.m_fStopped);
    EXPECT_TRUE(instrument.frame.m_fFrameValid);
    EXPECT_EQ(instrument.frame.m_AcqBlock.Samples(3)[10], CodeAt(3, 10));
    EXPECT_EQ(instrument.channels.imvVoltDiv[2], 2);
    EXPECT_EQ(instrument.timeBase.iNewTrPos, 1000); // 4 us at 4 ns
    EXPECT_EQ(viewer.analysis.framesLoaded, 1);
    EXPECT_TRUE(instrument.files.m_strImportPath.empty());
    EXPECT_EQ(viewer.controls.calls.back(), (FakeFileControls::Call{"page", 0, 0}));

    // A second file keeps the live configuration of the first time.
    instrument.KvTrig.type = TriggerType::Runt;
    Load(path);
    EXPECT_EQ(instrument.review.m_SavedTrig, live);
    EXPECT_EQ(instrument.review.m_iSavedDevCount, 1);
}

TEST_F(Review, OfARefusedFileChangesNothingAndSaysWhy)
{
    OnBoardInstrument& instrument = viewer.instrument;
    const int samples = instrument.frame.m_AcqBlock.sampleCount;
    ASSERT_TRUE(WriteWholeFile(viewer.folder / "short.kiv", ReadWholeText(path)->substr(0, 3000)));
    Load(viewer.folder / "short.kiv");
    Load(viewer.folder / "missing.kiv");
    EXPECT_THAT(instrument.shell.Log().boxes, ElementsAre("File Format Error!", "File Load Error!"));
    EXPECT_EQ(instrument.shell.Log().notices, instrument.shell.Log().boxes) << "a named file is a remote request's";
    EXPECT_FALSE(instrument.review.m_bReviewSaved);
    EXPECT_EQ(instrument.devices.m_iDevCount, 1);
    EXPECT_EQ(instrument.frame.m_AcqBlock.sampleCount, samples);

    // Without a name it asks; in roll mode it does nothing at all.
    files.review.LoadKivFile();
    EXPECT_EQ(viewer.windows.questions, 1);
    instrument.roll.m_fRollMode = true;
    Load(path);
    EXPECT_FALSE(instrument.review.m_bReviewSaved);
}

TEST_F(Review, WaitsForTheCaptureToStop)
{
    OnBoardInstrument& instrument = viewer.instrument;
    viewer.controls.captureThreadAlive = true;
    instrument.run.m_fStopped = false;
    instrument.run.m_iRunState = RunState::Armed;
    Load(path);
    EXPECT_TRUE(instrument.run.m_fRunStopRequest);
    EXPECT_EQ(instrument.shell.Count(UM_REVIEW_FILE), 1);
    EXPECT_FALSE(instrument.review.m_bReviewSaved);

    instrument.run.m_fStopped = true;
    instrument.run.m_iRunState = RunState::Stop;
    instrument.run.m_fRunStopRequest = false;
    files.review.OnReviewFile();
    EXPECT_TRUE(instrument.review.m_bReviewSaved);
    EXPECT_FALSE(instrument.run.m_fRunStopRequest); // it stays stopped
}

} // namespace
} // namespace kiv::test
