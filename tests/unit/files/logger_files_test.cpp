#include "base/bytes.h"
#include "base/file.h"
#include "files/core/logger/logger_files.h"
#include "files/core/logger/logger_formats.h"
#include "instrument/frame_view.h"
#include "instrument/view_geometry.h"
#include "unit/files/file_stage.h"

#include <gmock/gmock.h>
#include <sstream>

namespace kiv::test
{
namespace
{

using testing::HasSubstr;

/// A roll recording of `count` samples per channel: CH1 counts up from 0, CH2 down from -1.
std::string RawRecording(std::int64_t count)
{
    Bytes raw;
    for (std::int64_t i = 0; i < count; ++i)
        AppendLe(raw, static_cast<std::int16_t>(i % 1000));
    for (std::int64_t i = 0; i < count; ++i)
        AppendLe(raw, static_cast<std::int16_t>(-1 - i % 1000));
    return std::string(AsText(raw));
}

struct LoggerStage : FileStage<DemoInstrument>
{
    LoggerStage()
    {
        scope.roll.m_fRollMode = true;
        scope.timeBase.i64TimeDiv = 1000;
        scope.timeBase.m_i64SamplePeriod = 10'000'000; // 100 kS/s
        scope.frame.m_AcqBlock.sampleRate = 100'000;
        scope.frame.m_AcqBlock.adcBits = 8;
        scope.channels.imvVoltDiv[0] = 200;
        scope.channels.iGnd[1] = 12'000;
        scope.channels.iProbe = ForEveryChannel(1);
        scope.roll.m_RollScale = {{1.5, -2.5}, {3, 4}, {0.5, 0.25}};
    }

    /// Records `count` samples and saves them in the logger file `name`.
    void Save(std::string_view name, std::int64_t count, RollLoggerFileType type)
    {
        rawFile = folder / "raw";
        ASSERT_TRUE(WriteWholeFile(rawFile, RawRecording(count)));
        ASSERT_TRUE(logMap.Open(rawFile));
        scope.logger.iRollLoggerFileType = type;
        scope.logger.m_strLogFile.Set(folder / name);
        SaveLogFile(links, rawFile);
    }

    void Load(const std::filesystem::path& file)
    {
        scope.logger.m_strLogFile.Set(file);
        LoadLogFile(links, rawFile);
    }

    std::filesystem::path rawFile;
};

TEST(LoggerFiles, BinaryFileHoldsTheRecordingBehindItsBlocksAndReplaysIt)
{
    constexpr std::int64_t kCount = 16'384; // the samples fill exactly two pieces of 64 KiB
    LoggerStage stage;
    stage.Save("rec.log", kCount, RollLoggerFileType::Binary);

    const Bytes file = ReadWholeFile(stage.folder / "rec.log").value_or(Bytes{});
    ASSERT_EQ(file.size(), kBinaryLogHeaderSize + 4 * kCount);
    EXPECT_EQ(AsText(ByteView(file).first(32)), std::string_view("Zorva Technology Inc. LOG V2.00\0", 32));
    EXPECT_EQ(LoadLe<std::int64_t>(file, 84), kCount);
    EXPECT_EQ(LoadLe<std::int32_t>(file, 92 + 8), 200);
    EXPECT_EQ(LoadLe<std::int32_t>(file, 140 + 12), 12'000);
    EXPECT_EQ(AsText(ByteView(file).subspan(kBinaryLogHeaderSize)), RawRecording(kCount));
    EXPECT_TRUE(stage.scope.logger.m_fLogLoaded);
    EXPECT_EQ(stage.logMap.RowLength(), kCount);

    // Loaded into an instrument set otherwise, it brings its settings back.
    Instrument& scope = stage.scope;
    scope.timeBase.i64TimeDiv = 5;
    scope.channels.imvVoltDiv[0] = 1000;
    scope.channels.iGnd[1] = 8000;
    scope.roll.m_RollScale = {};
    const std::filesystem::path before = stage.rawFile;
    stage.Load(stage.folder / "rec.log");
    EXPECT_NE(stage.rawFile, before);
    EXPECT_FALSE(PathExists(before));
    EXPECT_EQ(scope.timeBase.i64TimeDiv, 1000);
    EXPECT_EQ(scope.channels.imvVoltDiv[0], 200);
    EXPECT_EQ(scope.channels.iGnd[1], 12'000);
    EXPECT_EQ(scope.roll.m_RollScale.gainMv[1], 0.25);
    EXPECT_EQ(scope.timeBase.m_i64SamplePeriod, 10'000'000);
    EXPECT_EQ(scope.roll.m_i64RollStart, -kCount * 10'000'000);
    EXPECT_EQ(scope.roll.m_iRollIndex, kCount - 1);
    EXPECT_EQ(stage.logMap.GetSample(1, 5), -6);
}

TEST(LoggerFiles, AReplayLongerThanTheBuffersIsViewedWholeWhileTheFrameClaimsOnlyWhatTheyHold)
{
    constexpr std::int64_t kCount = 5000;
    LoggerStage stage;
    Instrument& scope = stage.scope;
    ASSERT_TRUE(scope.frame.buffers.Allocate(1, 3000));
    AttachSampleBuffers(scope);
    stage.Save("rec.log", kCount, RollLoggerFileType::Binary);

    EXPECT_EQ(scope.roll.m_iRollLength, kCount - 1);
    EXPECT_EQ(GetRecordDuration(scope, Of::Record), (kCount - 1) * 10'000'000);
    EXPECT_EQ(scope.frame.m_AcqBlock.sampleCount, 3000);
    // What reads the frame as one in the buffers stays within them, also once roll mode is off.
    scope.roll.m_fRollMode = false;
    EXPECT_EQ(LiveFrameView(scope).Samples(0).size(), 3000U);
}

TEST(LoggerFiles, TextFileListsEachChannelInMicrovoltsAndReadsBack)
{
    LoggerStage stage;
    stage.Save("rec.txt", 3, RollLoggerFileType::Text);
    const std::string text = ReadWholeText(stage.folder / "rec.txt").value_or("");
    EXPECT_THAT(text, testing::StartsWith("Zorva Technology Inc. LOGTXT V1.01\r\nTime="));
    EXPECT_THAT(text,
                HasSubstr("\r\nTimeUnit=ps;\r\nVoltUnit=uV;\r\nPeriod=10000000;\r\nGround1=10000;\r\nGround2=12000;\r\n"
                          "TimeDiv=1000;\r\nVoltDiv1=200;\r\n"));
    // Demo codes are millivolts.
    EXPECT_THAT(text, HasSubstr("WaveformLength=2;\r\nCH1_Data=\r\n        0,\r\n     1000,\r\n     2000;\r\n"
                                "CH2_Data=\r\n    -1000,\r\n    -2000,\r\n    -3000;\r\n"));
    EXPECT_THAT(text, testing::EndsWith("-3000;\r\n"));

    stage.Load(stage.folder / "rec.txt");
    ASSERT_EQ(stage.logMap.RowLength(), 3);
    // 200 mV over ten divisions of 256 codes: 7812.5 uV a code.
    EXPECT_EQ(stage.logMap.GetSample(0, 2), 0);
    EXPECT_EQ(stage.logMap.GetSample(0, 1), 0);
    EXPECT_EQ(stage.scope.roll.m_RollScale.gainMv[0], 7.8125);
}

/// The body of the older binary files: the time base, volts per division, the parameter block and the grounds.
std::string OlderBody(std::int32_t ground1)
{
    Bytes body;
    AppendLe(body, std::int64_t{200'000});
    for (int channel = 0; channel < kMaxChannels; ++channel)
        AppendLe(body, std::int32_t{500});
    Bytes block(2376);
    StoreLe(block, 176, std::int64_t{1'000'000});
    StoreLe(block, 480, 0.75);
    StoreLe(block, 576, 0.5); // volts
    StoreLe(block, 676, std::int32_t{8});
    AppendBytes(body, block);
    AppendLe(body, ground1);
    for (int channel = 1; channel < kMaxChannels; ++channel)
        AppendLe(body, std::int32_t{8000});
    body.resize(body.size() + 240);
    AppendLe(body, std::int16_t{7});
    AppendLe(body, std::int16_t{-7});
    return std::string(AsText(body));
}

std::string TextFile(std::string_view header, std::string_view time, std::string_view voltDiv1)
{
    return std::string(header) + "\r\n" + std::string(time) +
           "\r\nPeriod=1000000;\r\nGround1=8000;\r\nGround2=8000;\r\nTimeDiv=200000;\r\nVoltDiv1=" +
           std::string(voltDiv1) + ";\r\nVoltDiv2=1000;\r\nCH1_Data=\r\n 1,\r\n 2;\r\nCH2_Data=\r\n 3,\r\n 4;\r\n";
}

std::optional<LoggerRecording> Read(const std::string& file, std::string* raw = nullptr, std::int32_t probe = 10)
{
    std::istringstream in(file);
    std::ostringstream out;
    TextReadContext context;
    context.probe = {probe, probe};
    auto recording = ReadLoggerFile(in, out, context);
    if (raw != nullptr)
        *raw = out.str();
    return recording;
}

TEST(LoggerFiles, ReadsTheOlderLayouts)
{
    std::string raw;
    const auto headerless = Read(std::string("\0\1\0\0", 4) + OlderBody(20'000), &raw);
    ASSERT_TRUE(headerless);
    EXPECT_EQ(headerless->ground[0], 8000) << "out of range";
    EXPECT_EQ(headerless->timeDiv, 200'000);
    EXPECT_EQ(headerless->periodPs, 1'000'000);
    EXPECT_EQ(headerless->scale.gainMv[0], 0.75);
    EXPECT_EQ((*headerless->offsetsUv)[0], 500'000);
    EXPECT_EQ(raw, std::string("\x07\0\xf9\xff", 4));

    const auto v100 = Read(std::string("Zorva Technology Inc. LOG V1.00\0", 32) + OlderBody(9000));
    ASSERT_TRUE(v100);
    EXPECT_EQ(v100->ground[0], 9000);

    const auto text100 =
        Read(TextFile("Zorva Technology Inc. LOGTXT V1.00", "Time=2020-06-01 14:05:09", "50"), &raw, 100);
    ASSERT_TRUE(text100);
    EXPECT_EQ(text100->timeDiv, 2'000'000) << "ten times the stored value";
    EXPECT_EQ(text100->probe[0], 10);
    EXPECT_EQ(text100->voltDivMv[0], 5);
    EXPECT_EQ(raw.size(), 8U);
    std::tm local{.tm_sec = 9, .tm_min = 5, .tm_hour = 14, .tm_mday = 1, .tm_mon = 5, .tm_year = 120, .tm_isdst = -1};
    EXPECT_EQ(text100->savedAt, std::mktime(&local));

    const auto text101 = Read(TextFile("Zorva Technology Inc. LOGTXT V1.01", "Time=2020-06-01", "50"));
    ASSERT_TRUE(text101);
    EXPECT_EQ(text101->timeDiv, 200'000);
    EXPECT_EQ(text101->savedAt, 0);
}

TEST(LoggerFiles, RefusesForeignCutAndInconsistentFiles)
{
    const std::string good = TextFile("Zorva Technology Inc. LOGTXT V1.01", "", "50");
    const std::string cases[] = {
        "Zorva Technology Inc. SETUP V1.03\r\n",
        std::string("Zorva Technology Inc. LOG V2.00\0", 32) + std::string(100, '\0'),
        std::string("\0\1\0\0", 4) + OlderBody(8000).substr(0, 300),
        std::string("\0\1\0\0", 4) + OlderBody(8000).substr(0, 2680), // no samples
        TextFile("Zorva Technology Inc. LOGTXT V1.01", "", "0"),
        good.substr(0, good.size() - 8),
        TextFile("Zorva Technology Inc. LOGTXT V1.01 ", "", "50"),
    };
    for (const std::string& file : cases)
        EXPECT_FALSE(Read(file)) << file.substr(0, 40);
    EXPECT_TRUE(Read(good));
}

TEST(LoggerFiles, KeepsTheRecordingOnShowWhenALoadOrASaveFails)
{
    LoggerStage stage;
    stage.Save("rec.log", 10, RollLoggerFileType::Binary);
    const std::filesystem::path raw = stage.rawFile;
    ASSERT_TRUE(WriteWholeFile(stage.folder / "foreign.log", "Zorva Technology Inc. LOG V2.00"));
    stage.scope.timeBase.i64TimeDiv = 77;
    stage.Load(stage.folder / "foreign.log");
    EXPECT_THAT(stage.scope.shell.Log().boxes, testing::ElementsAre("This is NOT roll mode log file!"));
    EXPECT_EQ(stage.rawFile, raw);
    EXPECT_TRUE(stage.logMap.IsOpen());
    EXPECT_EQ(stage.logMap.GetSample(1, 2), -3);
    EXPECT_EQ(stage.scope.timeBase.i64TimeDiv, 77);

    stage.scope.logger.m_strLogFile.Set(stage.folder / "missing" / "rec.log");
    SaveLogFile(stage.links, stage.rawFile);
    EXPECT_THAT(stage.scope.shell.Log().boxes.back(), HasSubstr("rec.log Can't Overwrite!"));
    EXPECT_TRUE(stage.logMap.IsOpen());
    EXPECT_EQ(stage.logMap.RowLength(), 10);
}

TEST(LoggerFiles, AreCheckedWithoutChangingAnything)
{
    LoggerStage stage;
    stage.Save("rec.log", 10, RollLoggerFileType::Text);
    ASSERT_TRUE(WriteWholeFile(stage.folder / "cut.log", "Zorva Technology Inc. LOGTXT V1.01\r\nPeriod=10"));
    const std::filesystem::path raw = stage.rawFile;
    stage.scope.timeBase.i64TimeDiv = 77;
    const auto dataFiles = [&] {
        return std::distance(std::filesystem::directory_iterator(stage.scope.files.g_szDataFolder), {});
    };
    const auto before = dataFiles();

    stage.scope.logger.m_strLogFile.Set(stage.folder / "rec.log");
    EXPECT_TRUE(CanLoadLogFile(stage.links));
    stage.scope.logger.m_strLogFile.Set(stage.folder / "cut.log");
    EXPECT_FALSE(CanLoadLogFile(stage.links));
    EXPECT_THAT(stage.scope.shell.Log().boxes, testing::ElementsAre("This is NOT roll mode log file!"));
    EXPECT_EQ(stage.scope.timeBase.i64TimeDiv, 77);
    EXPECT_EQ(stage.rawFile, raw);
    EXPECT_EQ(stage.logMap.RowLength(), 10);
    EXPECT_EQ(dataFiles(), before);
}

} // namespace
} // namespace kiv::test
