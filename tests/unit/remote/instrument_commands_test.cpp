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

// RUNSTOP returns once the capture has taken the key, so that the next command finds the new state.
TEST(InstrumentCommands, RunStopWaitsUntilTheCaptureHasTakenTheKey)
{
    RemoteBench bench;
    bench.run.m_fRunStopRequest = true; // as the panel's key leaves it
    std::vector<bool> taken;
    bench.client.waitingDone = [&](const std::function<bool()>& done) {
        taken.push_back(done());
        bench.run.m_fStopped = true; // the capture thread stops
        taken.push_back(done());
    };
    bench.Ask("RUNSTOP");
    EXPECT_THAT(taken, testing::ElementsAre(false, true));

    // Without a capture thread nobody would take it.
    taken.clear();
    bench.host.captureThreadAlive = false;
    bench.Ask("RUNSTOP");
    EXPECT_THAT(taken, testing::ElementsAre(true, true));
}

// Peers read answers in the system's code page, which is 1252 here; the monitor shows the text as it is.
TEST(InstrumentCommands, TemperatureInDegreesWithThePeersDegreeSign)
{
    RemoteBench bench;
    bench.hardware.temperature = -40; // sixteenths of a degree
    EXPECT_EQ(bench.Reply("TEMPERATURE?"), "-2.50 \xB0"
                                           "C");
    EXPECT_EQ(bench.client.monitor.back(), "TEMPERATURE? -> -2.50 \u00B0C");
}

TEST(InstrumentCommands, ExportPostsTheMessageOfItsNameWithTheTargetNamed)
{
    struct Case
    {
        std::string_view command;
        ShellMessage posted;
        std::string_view path;
        int channels; // the selection afterwards, from 5
    };
    const auto exportOf = [](Command command) {
        return ShellMessage{UM_EXPORT, 0, static_cast<std::intptr_t>(command)};
    };
    const Case cases[] = {
        {"EXPORT print", {UM_HARD_COPY}, "", 5},
        {"EXPORT Preview", {UM_PRINT_PREVIEW}, "", 5},
        {"EXPORT word C:\\R.DOC", {UM_WORD_REPORT}, "C:\\R.DOC", 5},
        {"EXPORT excel B.XLS", {UM_EXCEL_REPORT, 0, kExcelWorkbook}, "B.XLS", 5},
        {"EXPORT html B.HTM", {UM_EXCEL_REPORT, 0, kExcelHtml}, "B.HTM", 5},
        {"EXPORT CSV", exportOf(Command::ExportCsv), "", 5},
        {"EXPORT csv D.CSV", exportOf(Command::ExportCsv), "D.CSV", kExportEachChannel},
        {"EXPORT csv D.CSV ONEFILE", exportOf(Command::ExportCsv), "D.CSV", kExportOneFile},
        {"EXPORT txt D.TXT ONEFILE", exportOf(Command::ExportText), "D.TXT", 0},
        {"EXPORT tsv D.TSV 3", exportOf(Command::ExportTsv), "D.TSV", 3},
        {"EXPORT matlab D.M 13", exportOf(Command::ExportMatlab), "D.M", 0},
        {"EXPORT wav D.WAV -2", exportOf(Command::ExportWav), "D.WAV", 0},
        {"EXPORT bitmap D.BMP 1", exportOf(Command::ExportBitmap), "D.BMP", 1},
        {"EXPORT clipboard", {UM_COPY_SCREEN}, "", 5},
        {"EXPORT fft F.CSV", exportOf(Command::ExportFft), "F.CSV", 5},
        {"EXPORT kiv W.KIV", exportOf(Command::ExportKiv), "W.KIV", 5},
    };
    for (const Case& c : cases)
    {
        RemoteBench bench;
        bench.files.m_iExportChSel = 5;
        bench.Ask(c.command);
        EXPECT_THAT(bench.shell.Log().messages, testing::Contains(c.posted)) << c.command;
        EXPECT_EQ(bench.files.m_strExportPath, std::filesystem::path(c.path)) << c.command;
        EXPECT_EQ(bench.files.m_iExportChSel, c.channels) << c.command;
        EXPECT_TRUE(bench.files.m_fExportBusy) << c.command;
    }

    RemoteBench rolling;
    rolling.roll.m_fRollMode = true;
    rolling.Ask("EXPORT CSV D.CSV ONEFILE");
    EXPECT_EQ(rolling.files.m_iExportChSel, 0);

    RemoteBench unknown;
    unknown.Ask("EXPORT PDF X.PDF");
    unknown.Ask("EXPORT");
    EXPECT_FALSE(unknown.files.m_fExportBusy);
}

TEST(InstrumentCommands, ExportKivwWritesOneChannelOfThoseThatExist)
{
    RemoteBench bench(kOnBoard, 2);
    const std::string_view written[] = {"EXPORT kivw A.KIVW CH2 screen", "EXPORT KIVW B.KIVW 3 CURSOR",
                                        "EXPORT KIVW C.KIVW X1", "EXPORT KIVW D.KIVW CH4 ALL"};
    const std::string_view ignored[] = {"EXPORT KIVW E.KIVW CH5", "EXPORT KIVW F.KIVW 4", "EXPORT KIVW G.KIVW CH0",
                                        "EXPORT KIVW H.KIVW NONE", "EXPORT KIVW I.KIVW"};
    for (const std::string_view command : written)
        bench.Ask(command);
    for (const std::string_view command : ignored)
        bench.Ask(command);
    using enum WaveRange;
    EXPECT_THAT(bench.client.waveTexts,
                testing::ElementsAre(Format("A.KIVW 1 %d", Screen), Format("B.KIVW 3 %d", Cursors),
                                     Format("C.KIVW 1 %d", AroundTrigger), Format("D.KIVW 3 %d", AroundTrigger)));
    EXPECT_FALSE(bench.files.m_fExportBusy);
}

TEST(InstrumentCommands, ImportLoadsANamedKivFile)
{
    RemoteBench bench;
    bench.Ask("IMPORT kiv c:\\data\\w.kiv");
    EXPECT_EQ(bench.files.m_strImportPath, std::filesystem::path("C:\\DATA\\W.KIV"));
    EXPECT_EQ(bench.shell.Count(Command::ImportKiv), 1);
    // The file is shown before the next command runs.
    EXPECT_THAT(bench.client.calls, testing::ElementsAre(Format("RunQueued %d", static_cast<int>(UM_REVIEW_FILE))));

    for (const std::string_view ignored : {"IMPORT KIV", "IMPORT CSV A.CSV", "IMPORT"})
        bench.Ask(ignored);
    EXPECT_EQ(bench.shell.Count(Command::ImportKiv), 1);
}

} // namespace
} // namespace kiv::test
