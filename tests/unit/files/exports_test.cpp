#include "base/file.h"
#include "base/local_time.h"
#include "files/core/capture_pause.h"
#include "files/core/export/data_writers.h"
#include "files/core/export/exports.h"
#include "files/core/export/recent_targets.h"
#include "files/core/waveform/save_stamps.h"
#include "unit/files/file_stage.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::string> LinesOf(const std::filesystem::path& path, std::string_view end = "\n")
{
    const std::string text = ReadWholeText(path).value_or("");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t stop = text.find(end, start);
        lines.push_back(text.substr(start, stop - start));
        start = stop == std::string::npos ? text.size() : stop + end.size();
    }
    return lines;
}

TEST(NumberFormat, WritesPrintfsTextRoundedCorrectly)
{
    const struct
    {
        double value;
        std::string_view exp;
        std::string_view fixed;
    } kCases[] = {
        {1234.5, "1.234500e+003", "1234.500000"}, {-2, "-2.000000e+000", "-2.000000"},
        {0, "0.000000e+000", "0.000000"},         {0.00125, "1.250000e-003", "0.001250"},
        {0.5, "5.000000e-001", "0.500000"},       {123.456, "1.234560e+002", "123.456000"},
        {-0.25, "-2.500000e-001", "-0.250000"},   {2.9999999, "3.000000e+000", "3.000000"},
    };
    for (const auto& c : kCases)
    {
        std::string exp;
        std::string fixed;
        FormatExpNumber(exp, c.value);
        FormatFixedNumber(fixed, c.value);
        EXPECT_EQ(exp, c.exp) << c.value;
        EXPECT_EQ(fixed, c.fixed) << c.value;
    }
}

/// Two units; code c of channel k reads 10 * k + c / 100 volts at the 10x probe.
struct ExportStage : FileStage<SoftwareCalInstrument>
{
    ExportStage() : FileStage(2)
    {
        scope.SetFrame(kSamples, kRate, [](int channel, int index) { return 1000 * channel + index % 100; });
    }

    void Run(Command command)
    {
        exports.OnExport(command, false);
        // The handler posts itself again until the capture has stopped.
        for (int repost = 0; repost < 5 && scope.shell.Count(UM_EXPORT) > repost; ++repost)
            exports.OnExport(command, true);
    }

    static constexpr int kSamples = 6000;
    static constexpr std::int64_t kRate = 100'000'000;
    CapturePause pause{links};
    Exports exports{links, pause};
};

TEST(DataExport, WritesEachChannelsFileWithoutDoublingTheExtension)
{
    ExportStage stage;
    stage.windows.answers.push_back({stage.folder / "wave.csv", kExportEachChannel});
    stage.Run(Command::ExportCsv);

    const int record = stage.scope.frame.m_AcqBlock.RecordLength();
    const int first = (ExportStage::kSamples - record) / 2;
    for (int channel = 0; channel < 4; ++channel)
    {
        const auto lines = LinesOf(stage.folder / ("wave-CH" + std::to_string(channel + 1) + ".csv"), "\r\n");
        ASSERT_EQ(std::ssize(lines), record) << channel;
        std::string expected;
        FormatExpNumber(expected, double(first + 1 - ExportStage::kSamples / 2) / ExportStage::kRate);
        expected += ",";
        FormatFixedNumber(expected, (1000 * channel + (first + 1) % 100) / 100.0);
        EXPECT_EQ(lines.front(), expected);
    }
    EXPECT_FALSE(PathExists(stage.folder / "wave.csv.csv"));
    EXPECT_THAT(stage.windows.asked, ElementsAre("csv"));
}

TEST(DataExport, RemoteTargetsKeepTheirExtensionAndEndTheRequest)
{
    const struct
    {
        std::string_view target;
        std::string_view written;
    } kCases[] = {{"run", "run.csv"}, {"run.dat", "run.dat"}, {"my.folder/run", "my.folder/run.csv"}};
    for (const auto& c : kCases)
    {
        ExportStage stage;
        std::filesystem::create_directories(stage.folder / "my.folder");
        FileState& files = stage.scope.files;
        files.m_strExportPath = stage.folder / c.target;
        files.m_fRemoteExport = files.m_fExportBusy = true;
        files.m_iExportChSel = 1;
        stage.Run(Command::ExportCsv);
        EXPECT_TRUE(PathExists(stage.folder / c.written)) << c.target;
        EXPECT_FALSE(files.m_fExportBusy);
        EXPECT_TRUE(files.m_strExportPath.empty());
        EXPECT_TRUE(stage.windows.asked.empty());
    }
}

TEST(DataExport, StopsARunningCaptureFirstAndLetsItRunAgain)
{
    ExportStage stage;
    RunControl& run = stage.scope.run;
    stage.controls.captureThreadAlive = true;
    run.m_fStopped = false;
    run.m_iRunState = RunState::Auto;
    stage.windows.answers.push_back({stage.folder / "one", kExportOneFile});

    stage.exports.OnExport(Command::ExportTsv, false);
    EXPECT_TRUE(run.m_fRunStopRequest);
    EXPECT_THAT(stage.scope.shell.Log().messages.back(), (ShellMessage{UM_EXPORT, 1, int(Command::ExportTsv)}));
    EXPECT_FALSE(PathExists(stage.folder / "one.tsv"));

    run.m_fRunStopRequest = false; // the capture loop has stopped
    run.m_fStopped = true;
    run.m_iRunState = RunState::Stop;
    stage.exports.OnExport(Command::ExportTsv, true);
    EXPECT_TRUE(run.m_fRunStopRequest) << "it ran before, so it runs again";

    const auto lines = LinesOf(stage.folder / "one.tsv");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::ranges::count(lines.front(), '\t'), 4) << lines.front();
    EXPECT_EQ(lines.front().find('\r'), std::string::npos);
}

TEST(DataExport, LeavesAStoppedCaptureStoppedAndDoesNotWaitWithoutACaptureThread)
{
    ExportStage stage;
    stage.scope.run.m_iRunState = RunState::Auto; // but no thread runs it
    stage.windows.answers.push_back({stage.folder / "values.txt", 0});
    stage.exports.OnExport(Command::ExportText, false);
    EXPECT_FALSE(stage.scope.run.m_fRunStopRequest);
    EXPECT_EQ(stage.scope.shell.Count(UM_EXPORT), 0);
    const auto lines = LinesOf(stage.folder / "values.txt", "\r\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().find(','), std::string::npos);
}

TEST(DataExport, AsksBeforeReplacingAFileAndReportsOneThatCannotBeWritten)
{
    ExportStage stage;
    ASSERT_TRUE(WriteWholeFile(stage.folder / "old.csv", "kept"));
    stage.scope.shell.Answer(BoxAnswer::No);
    stage.windows.answers.push_back({stage.folder / "old.csv", 0});
    stage.Run(Command::ExportCsv);
    EXPECT_EQ(ReadWholeText(stage.folder / "old.csv"), "kept");

    stage.windows.answers.push_back({stage.folder / "missing" / "new.csv", 0});
    stage.Run(Command::ExportCsv);
    EXPECT_THAT(stage.scope.shell.Log().boxes.back(), HasSubstr("new.csv Can't Overwrite!"));

    stage.windows.answers.push_back({"", 0});
    stage.Run(Command::ExportCsv);
    EXPECT_EQ(stage.scope.shell.Log().boxes.size(), 2U) << "an empty name is refused without a word";
    EXPECT_TRUE(stage.scope.shell.Log().notices.empty()) << "whoever chose the file is there to answer";

    // A remote request that named its file is not held by the box.
    stage.scope.files.m_strExportPath = stage.folder / "missing" / "remote.csv";
    stage.Run(Command::ExportCsv);
    EXPECT_THAT(stage.scope.shell.Log().notices, ElementsAre(HasSubstr("Can't Overwrite!")));
    EXPECT_FALSE(stage.scope.files.m_fExportBusy);
}

TEST(DataExport, MatlabLeavesHiddenChannelsOutAndTakesTheOneFileScopeForAll)
{
    ExportStage stage;
    stage.scope.KvTrig.SetChannelOn(1, false);
    stage.windows.answers.push_back({stage.folder / "wave.m", kExportOneFile});
    stage.Run(Command::ExportMatlab);

    const auto lines = LinesOf(stage.folder / "wave.m", "\r\n");
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_THAT(lines[0], testing::StartsWith("CH1 = ["));
    EXPECT_THAT(lines[1], testing::StartsWith("CH3 = ["));
    EXPECT_THAT(lines[2], testing::StartsWith("CH4 = ["));
    EXPECT_EQ(std::ranges::count(lines[0], ','), stage.scope.frame.m_AcqBlock.RecordLength() - 1);
    EXPECT_THAT(lines[0], testing::EndsWith("];"));
}

TEST(WavExport, WritesOneByteOfEachChannelPerSampleBehindTheHeader)
{
    FileStage<SoftwareCalInstrument> stage;
    stage.scope.KvTrig.recordLength = 10'000;
    stage.scope.SetFrame(14'096, 1'000'000,
                         [](int channel, int index) { return channel == 0 ? index * 16 - 2048 : 30'000; });
    stage.scope.files.m_strExportPath = stage.folder / "tone.wav";
    CapturePause pause(stage.links);
    Exports(stage.links, pause).OnExport(Command::ExportWav, false);

    const Bytes file = ReadWholeFile(stage.folder / "tone.wav").value_or(Bytes{});
    ASSERT_EQ(file.size(), 2 * 10'000 + kWavHeaderSize);
    EXPECT_EQ(AsText(ByteView(file).first(16)), std::string_view("RIFF\x46\x4e\0\0WAVEfmt ", 16));
    EXPECT_EQ(LoadLe<std::uint16_t>(file, 22), 2);
    EXPECT_EQ(LoadLe<std::uint32_t>(file, 24), 1'000'000U);
    EXPECT_EQ(LoadLe<std::uint32_t>(file, 28), 2'000'000U);
    EXPECT_EQ(LoadLe<std::uint16_t>(file, 32), 2);
    EXPECT_EQ(LoadLe<std::uint16_t>(file, 34), 8);
    EXPECT_EQ(LoadLe<std::uint32_t>(file, 42), 20'000U);
    const int first = (14'096 - 10'000) / 2;
    EXPECT_EQ(file[46], WavByte(static_cast<std::int16_t>(first * 16 - 2048)));
    EXPECT_EQ(file[47], 255) << "saturated";
}

TEST(WavExport, MapsCodesToBytesAroundTheMiddle)
{
    EXPECT_EQ(WavByte(0), 128);
    EXPECT_EQ(WavByte(2047), 255);
    EXPECT_EQ(WavByte(-2048), 0);
    EXPECT_EQ(WavByte(-32768), 0);
    EXPECT_EQ(WavByte(32767), 255);
}

TEST(SpectrumExport, WritesHalfABinPerLineAndRefusesWhenTheFftIsOff)
{
    ExportStage stage;
    stage.scope.files.m_strExportPath = stage.folder / "fft.csv";
    stage.Run(Command::ExportFft);
    EXPECT_THAT(stage.scope.shell.Log().notices, ElementsAre("FFT function not enabled!"));
    EXPECT_FALSE(stage.scope.files.m_fExportBusy);

    stage.scope.spectrum.m_iFftSrc = 1;
    stage.scope.spectrum.iFFTType = FftType::Dbm;
    stage.analysis.spectrum = {1.5, 1.5, 0.25, 0.25};
    stage.scope.files.m_strExportPath = stage.folder / "fft.csv";
    stage.Run(Command::ExportFft);
    EXPECT_THAT(LinesOf(stage.folder / "fft.csv"),
                ElementsAre("Frequency,dBm", "0 Hz(DC),1.5000", "12.5 MHz,1.5000", "25 MHz,0.2500", "37.5 MHz,0.2500"));
    EXPECT_EQ(SpectrumLineMillihertz(1, 100'000'000, 8192), 6'103'515);
    EXPECT_EQ(SpectrumLineMillihertz(8191, 50'000'000'000, 8192), 24'996'948'242'187);
}

TEST(ImageExport, DrawsForWhitePaperBesideTheMeasurePage)
{
    ExportStage stage;
    stage.scope.files.m_strExportPath = stage.folder / "screen.PNG";
    stage.Run(Command::ExportBitmap);
    ASSERT_EQ(stage.windows.images.size(), 1U);
    EXPECT_TRUE(stage.windows.images[0].second);
    EXPECT_EQ(stage.scope.panel.iFlowFunc, PanelPage::Measure);

    stage.scope.print.fWordInvert = false;
    stage.scope.panel.iFlowFunc = PanelPage::Trigger;
    stage.scope.files.m_strExportPath = stage.folder / "screen.jpg";
    stage.Run(Command::ExportBitmap);
    EXPECT_FALSE(stage.windows.images[1].second);
    EXPECT_EQ(stage.scope.panel.iFlowFunc, PanelPage::Trigger);

    stage.exports.OnCopyToClipboard(false);
    EXPECT_EQ(stage.windows.clipboardCopies, 1);
    EXPECT_EQ(stage.scope.panel.iFlowFunc, PanelPage::Measure);
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(QuickSaveCsv, WritesMicrovoltsOfTheRecordUnderThreeUnitColumns)
{
    FileStage<SoftwareCalInstrument> stage(2);
    SoftwareCalInstrument& scope = stage.scope;
    scope.SetFrame(3000, 1'000'000, [](int channel, int index) { return channel == 3 ? -index : index; });
    scope.KvTrig.SetChannelOn(1, false);
    scope.frame.m_AcqBlock.offsetVolts[0] = 0.5;
    scope.frame.m_AcqBlock.timeOffsetPs = 250;
    ASSERT_TRUE(WriteMicrovoltCsv(ExportSource(scope, stage.logMap), stage.folder / "frame.csv"));

    const auto lines = LinesOf(stage.folder / "frame.csv", "\r\n");
    ASSERT_EQ(std::ssize(lines), 1 + scope.frame.m_AcqBlock.RecordLength());
    EXPECT_EQ(lines[0], "Unit:ps, Unit:uV, Unit:uV");
    // The first row is sample 500, 1000 samples before the middle; 10x probes, one code a millivolt at the input.
    EXPECT_EQ(lines[1], "-1000000250,0,0,5000000,-5000000");
    EXPECT_EQ(lines[2], "-999000250,10000,0,5010000,-5010000");
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(RecentTargets, MovesAChosenNameToTheTopAndKeepsTen)
{
    const ScratchFolder folder;
    std::vector<std::string> targets;
    for (int name = 0; name < 12; ++name)
        PushRecentTarget(targets, "file" + std::to_string(name));
    ASSERT_TRUE(SaveRecentTargets(folder.Path(), targets));
    targets = LoadRecentTargets(folder.Path());
    ASSERT_EQ(targets.size(), 10U);
    EXPECT_EQ(targets.front(), "file11");
    EXPECT_EQ(targets.back(), "file2");

    PushRecentTarget(targets, "file9");
    EXPECT_THAT(std::vector(targets.begin(), targets.begin() + 3), ElementsAre("file9", "file11", "file10"));
    EXPECT_EQ(targets.size(), 10U);
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(ImageExport, ChoosesTheEncoderByTheLastLettersOfTheName)
{
    EXPECT_EQ(ImageMimeType("a/screen.PNG"), "image/png");
    EXPECT_EQ(ImageMimeType("screen.bmp"), "image/bmp");
    EXPECT_EQ(ImageMimeType("screen.gif"), "image/gif");
    EXPECT_EQ(ImageMimeType("screen.Tiff"), "image/tiff");
    EXPECT_EQ(ImageMimeType("screen.tif"), "image/jpeg");
    EXPECT_EQ(ImageMimeType("screen"), "image/jpeg");
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

/// Roll mode at 1 kS/s with 1x probes; the stream's code c reads (c - 10) / 2 mV.
struct RollStage : FileStage<DemoInstrument>
{
    RollStage()
    {
        scope.roll.m_fRollMode = true;
        scope.frame.m_AcqBlock.sampleRate = 1000;
        scope.frame.m_AcqBlock.adcBits = 8;
        scope.channels.iProbe = ForEveryChannel(1);
        scope.roll.m_RollScale = {{10, 10}, {0, 0}, {0.5, 0.5}};
    }
};

TEST(RollExport, WritesTheWholeRecordingOrTheRingWhenNothingWasRecorded)
{
    RollStage stage;
    Bytes raw;
    for (const std::int16_t code : {12, 14, 16, -2, -4, -6})
        AppendLe(raw, code);
    ASSERT_TRUE(WriteWholeFile(stage.folder / "raw", raw));
    ASSERT_TRUE(stage.logMap.Open(stage.folder / "raw"));
    stage.scope.roll.m_iRollIndex = 2; // a loaded recording of three samples
    {
        const ExportSource source(stage.scope, stage.logMap);
        ASSERT_TRUE(SaveChannelText(source, stage.folder / "ch2.csv", TextLayout::Csv, 1, nullptr));
    }
    EXPECT_THAT(LinesOf(stage.folder / "ch2.csv"),
                ElementsAre("-3.000000e-003,-0.006000", "-2.000000e-003,-0.007000", "-1.000000e-003,-0.008000"));

    // Without a recording the ring holds the stream, which has gone round it.
    stage.logMap.Close();
    std::span<std::int16_t> ring = stage.scope.frame.buffers.Half(0);
    ASSERT_GE(ring.size(), std::size_t{kRollRingLength});
    for (int index = 0; index < kRollRingLength; ++index)
        ring[index] = static_cast<std::int16_t>(index % 100 + 10);
    stage.scope.roll.m_iRollIndex = kRollRingLength + 50;
    const ExportSource source(stage.scope, stage.logMap);
    EXPECT_EQ(source.First(), 50);
    EXPECT_EQ(source.Count(), kRollRingLength - 1);
    EXPECT_EQ(source.Code(0, 50), 60);
    EXPECT_EQ(source.Code(0, kRollRingLength), 10);
    EXPECT_EQ(source.Code(0, kRollRingLength * 4), source.Code(0, source.End() - 1)) << "kept within the ring";
    ASSERT_TRUE(SaveMatlab(source, stage.folder / "roll.m", std::array{0}));
    EXPECT_THAT(ReadWholeText(stage.folder / "roll.m").value_or(""),
                testing::StartsWith("CH1 = [0.025000, 0.025500, "));
}

TEST(DataExport, KeepsShiftedIndexesWithinTheBuffer)
{
    ExportStage stage;
    stage.scope.frame.m_AcqBlock.triggerOffsetPs[1] = -1'000'000'000; // a second unit far off: 100,000 samples
    const ExportSource source(stage.scope, stage.logMap);
    EXPECT_EQ(source.Shift(2), 100'001);
    EXPECT_EQ(source.Code(2, source.End() + source.Shift(2)),
              stage.scope.frame.m_AcqBlock.samples[2][ExportStage::kSamples - 1]);
    EXPECT_TRUE(SaveAllChannelsText(source, stage.folder / "all.txt", TextLayout::Values, nullptr));
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(QuickSaveNames, CountSavesWithinOneSecondFromZero)
{
    SaveStamps stamps;
    const std::int64_t second = 1'600'000'000;
    const std::string first = stamps.Next(second);
    EXPECT_THAT(first, testing::MatchesRegex("20[0-9][0-9]-[01][0-9]-[0-3][0-9]_[0-2][0-9]-[0-5][0-9]-[0-5][0-9]_000"));
    EXPECT_THAT(stamps.Next(second), testing::EndsWith("_001"));
    EXPECT_THAT(stamps.Next(second), testing::EndsWith("_002"));
    EXPECT_EQ(stamps.Next(second + 1).substr(0, 19), FormatLocalTime(second + 1, "%Y-%m-%d_%H-%M-%S"));
    EXPECT_THAT(stamps.Next(second + 1), testing::EndsWith("_001"));
    EXPECT_THAT(stamps.Next(second + 2), testing::EndsWith("_000"));
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(DataExport, ABackToBackExportKeepsTheCaptureStoppedUntilItEnds)
{
    ExportStage stage;
    RunControl& run = stage.scope.run;
    stage.controls.captureThreadAlive = true;
    run.m_fStopped = true;
    run.m_iRunState = RunState::Stop;
    run.m_fRunStopRequest = true; // the last export has let the capture run again, but the loop has not seen it yet

    stage.windows.answers.push_back({stage.folder / "next.csv", 0});
    stage.exports.OnExport(Command::ExportCsv, false);
    EXPECT_THAT(stage.windows.pressPendingWhenAsked, ElementsAre(false)) << "the capture stands while it is exported";
    EXPECT_TRUE(PathExists(stage.folder / "next.csv"));
    EXPECT_TRUE(run.m_fRunStopRequest) << "and then runs";
}

} // namespace
} // namespace kiv::test
