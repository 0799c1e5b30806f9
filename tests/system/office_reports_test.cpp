// The Word and Excel reports from the running program, against a stand-in that logs the automation calls.
#include "base/file.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "panel/dialogs/hot_key_ids.h"
#include "system/harness/fake_office.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/remote_peer.h"

namespace kiv::test
{
namespace
{

namespace fs = std::filesystem;

constexpr int kWordCommand = 2722;
constexpr int kExcelCommand = 2723;
constexpr int kExcelPathEdit = 1237;
constexpr int kExcelFileCount = 1085;
constexpr int kExcelMultipleFiles = 1310;
constexpr int kExportBusy = 256;

bool Contains(const std::vector<std::string>& lines, std::string_view expected)
{
    return std::ranges::any_of(lines,
                               [&](const std::string& line) { return line.find(expected) != std::string::npos; });
}

/// Nothing but the expected files: no working copies, no temporary files.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename());
    return names;
}

/// The working files that a report makes in the data folder: its CSV for Excel, the screen picture, reserved names.
bool LeavesNoWorkingFiles(const Installation& installation)
{
    for (const auto& entry : fs::directory_iterator(installation.ProgramFolder()))
        for (const char* extension : {".tmp", ".csv", ".jpg"})
            if (entry.path().extension() == extension)
                return false;
    return true;
}

void AskForReport(win::WindowRef main, int command, const fs::path& target, const Program& kiv)
{
    main.Post(WM_COMMAND, command);
    kiv.AnswerFileDialog("Save As", target);
}

void ExportExcel(win::WindowRef main, const fs::path& target, const Program& kiv, std::string_view screenshot = {})
{
    const auto dialog = kiv.AskForWindow("Excel Export Settings", [&] { main.Post(WM_COMMAND, kExcelCommand); });
    ReplaceText(dialog.Item(kExcelPathEdit), target.string());
    if (!screenshot.empty())
        SaveScreenshot(screenshot, dialog);
    Click(dialog.Item(IDOK));
}

TEST(OfficeReports, WordReportLaysOutThePageAndQuitsWord)
{
    const Installation installation;
    const FakeOffice office(installation, {"Word"});
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    const fs::path target = installation.DocumentsFolder() / "report.doc";
    AskForReport(main, kWordCommand, target, kiv);

    WaitUntil("the document", [&] { return ContentsOf(target).find("CH2 Information:") != std::string::npos; });
    office.WaitUntilAllReleased("Word");
    const std::vector<std::string> calls = office.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "Word started");
    EXPECT_EQ(calls[1], "Word 1 put 0x17 false");
    EXPECT_EQ(office.CallsTo("Word", "call", 0x66).size(), 1u) << "SaveAs";
    EXPECT_EQ(office.CallsTo("Word", "call", 0x6C).size(), 1u) << "Save";
    EXPECT_EQ(office.CallsTo("Word", "call", 0x451), std::vector<std::string>{"Word 1 call 0x451 0 0 0"});
    EXPECT_TRUE(Contains(office.CallsTo("Word", "call", 0x64), ".jpg\" missing missing missing")) << "the picture";
    EXPECT_TRUE(Contains(office.CallsTo("Word", "put", 0x5), " 10092543")) << "the shaded frame";
    const std::string text = ContentsOf(target);
    EXPECT_NE(text.find(" Report\n"), std::string::npos);
    EXPECT_NE(text.find("\tTime/Div = "), std::string::npos);
    EXPECT_EQ(FilesIn(installation.DocumentsFolder()), std::vector<fs::path>{"report.doc"});
    EXPECT_TRUE(LeavesNoWorkingFiles(installation));
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, HotKeysStartTheWordAndExcelReports)
{
    constexpr int kWordRow = 52;
    constexpr int kExcelRow = 53;
    const Installation installation;
    const FakeOffice office(installation, {"Word"});
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Utility);
    panel.ClickItem(9);
    panel.ClickItem(2);
    const win::WindowRef dialog = kiv.WaitForWindow("Hot-Key Settings");
    for (const auto& [row, key] : {std::pair{kWordRow, 'W'}, {kExcelRow, 'X'}})
    {
        PressKey(VK_HOME);
        for (int i = 0; i < row; ++i)
            PressKey(VK_DOWN);
        Settle(dialog);
        Click(dialog.Item(IDC_RECORD_KEY));
        Settle(dialog);
        PressKey(key, {VK_MENU});
        WaitUntil("the prompt to close", [&] { return kiv.Windows().size() == 2; });
    }
    SaveScreenshot("report-keys", dialog);
    CloseWithButton(dialog, IDC_HOT_KEY_OK);

    PressKey('W', {VK_MENU});
    const fs::path target = installation.DocumentsFolder() / "keyed.doc";
    kiv.AnswerFileDialog("Save As", target);
    WaitUntil("the document", [&] { return ContentsOf(target).find("CH1 Information:") != std::string::npos; });
    office.WaitUntilAllReleased("Word");

    const auto settings = kiv.AskForWindow("Excel Export Settings", [] { PressKey('X', {VK_MENU}); });
    CloseWithButton(settings, IDCANCEL);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, FailingSaveShowsWordsErrorAndKeepsTheOldDocument)
{
    const Installation installation;
    const FakeOffice office(installation, {"Word"}, "fail Word 0x6C\n");
    const fs::path target = installation.DocumentsFolder() / "old.doc";
    ASSERT_TRUE(WriteWholeFile(target, std::string_view("old")));
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    AskForReport(main, kWordCommand, target, kiv);
    kiv.AnswerMessage("already exists", IDYES);

    kiv.AnswerMessage("COleDispatchException. SCODE: 000003ec, Description: \"Fake failure\".");
    office.WaitUntilAllReleased("Word");
    EXPECT_EQ(office.CallsTo("Word", "call", 0x451).size(), 1u) << "Word is quit";
    WaitUntil("the report to end", [&] { return FilesIn(installation.DocumentsFolder()).size() == 1; });
    EXPECT_EQ(ContentsOf(target), "old");
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, WithoutWordTheReportSaysSoAndWritesNothing)
{
    const Installation installation;
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    AskForReport(main, kWordCommand, installation.DocumentsFolder() / "none.doc", kiv);
    kiv.AnswerMessage("Run WORD.exe Error.");
    WaitUntil("the report to end", [&] { return FilesIn(installation.DocumentsFolder()).empty(); });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, ABrokenCallShowsItsStatusAndLeavesNoDocument)
{
    const Installation installation;
    const FakeOffice office(installation, {"Word"}, "refuse Word 0x66\n");
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    AskForReport(main, kWordCommand, installation.DocumentsFolder() / "never.doc", kiv);

    kiv.AnswerMessage("COleException. SCODE: 80004005.");
    office.WaitUntilAllReleased("Word");
    EXPECT_EQ(office.CallsTo("Word", "call", 0x451).size(), 1u) << "Word is quit";
    EXPECT_TRUE(office.CallsTo("Word", "call", 0x1FB).empty()) << "nothing typed";
    WaitUntil("the report to end", [&] { return FilesIn(installation.DocumentsFolder()).empty(); });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, ExcelConvertsTheRecordAndChartsIt)
{
    const Installation installation;
    const FakeOffice office(installation, {"Excel"});
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    const fs::path target = installation.DocumentsFolder() / "frame.xlsx";
    ExportExcel(main, target, kiv, "settings");

    WaitUntil("the workbook", [&] { return PathExists(target); });
    office.WaitUntilAllReleased("Excel");
    const std::string workbook = ContentsOf(target);
    EXPECT_TRUE(workbook.starts_with("workbook format 51\r\nUnit:ps, Unit:uV, Unit:uV\r\n")) << workbook.substr(0, 80);
    EXPECT_EQ(std::ranges::count(workbook, '\n'), 2 + 2000);
    EXPECT_EQ(office.CallsTo("Excel", "call", 0x2AA).size(), 1u) << "Open";
    EXPECT_TRUE(Contains(office.CallsTo("Excel", "get", 0xC5), "\"A1\" \"M1\"")) << "the fitted columns";
    EXPECT_TRUE(Contains(office.CallsTo("Excel", "get", 0xC5), "\"A2:C2001\"")) << "the chart's data";
    EXPECT_TRUE(Contains(office.CallsTo("Excel", "put", 0x578), " 73")) << "a smooth scatter chart";
    EXPECT_TRUE(Contains(office.CallsTo("Excel", "call", 0x115), " 1 missing 0")) << "closed with its changes";
    EXPECT_EQ(office.CallsTo("Excel", "call", 0x12E).size(), 2u) << "quit after the version and the file";
    EXPECT_EQ(FilesIn(installation.DocumentsFolder()), std::vector<fs::path>{"frame.xlsx"});
    EXPECT_TRUE(LeavesNoWorkingFiles(installation));
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, WithoutExcelOnlyCommaSeparatedTextIsWritten)
{
    const Installation installation;
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    ExportExcel(main, installation.DocumentsFolder() / "frame.xlsx", kiv);
    kiv.AnswerMessage("Run EXCEL.exe Error.");

    const fs::path csv = installation.DocumentsFolder() / "frame.CSV";
    ExportExcel(main, csv, kiv);
    WaitUntil("the file", [&] { return std::ranges::count(ContentsOf(csv), '\n') == 2001; });
    EXPECT_TRUE(ContentsOf(csv).starts_with("Unit:ps, Unit:uV, Unit:uV\r\n-"));
    EXPECT_EQ(FilesIn(installation.DocumentsFolder()), std::vector<fs::path>{"frame.CSV"});
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, SplitGivesTheRestToTheLastFileAndAsksBeforeReplacingOne)
{
    const Installation installation;
    const fs::path documents = installation.DocumentsFolder();
    ASSERT_TRUE(WriteWholeFile(documents / "part_1.csv", std::string_view("old")));
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    main.Post(WM_COMMAND, kExcelCommand);
    const auto dialog = kiv.WaitForWindow("Excel Export Settings");
    Settle(dialog);
    ReplaceText(dialog.Item(kExcelPathEdit), (documents / "part.csv").string());
    Click(dialog.Item(kExcelMultipleFiles));
    ReplaceText(dialog.Item(kExcelFileCount), "3");
    Settle(dialog);
    SaveScreenshot("three-files", dialog);
    Click(dialog.Item(IDOK));
    kiv.AnswerMessage("part_1.csv already exists", IDYES);

    // 2000 samples in three files: 666, 666 and the remaining 668, each under its header.
    const std::pair<const char*, int> expected[] = {{"part.csv", 667}, {"part_1.csv", 667}, {"part_2.csv", 669}};
    for (const auto& [name, lines] : expected)
        WaitUntil(name, [&] { return std::ranges::count(ContentsOf(documents / name), '\n') == lines; });
    EXPECT_EQ(FilesIn(documents).size(), 3u);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, FailingSaveAsShowsExcelsErrorAndLeavesNothing)
{
    const Installation installation;
    const FakeOffice office(installation, {"Excel"}, "fail Excel 0x11C\n");
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    ExportExcel(main, installation.DocumentsFolder() / "frame.xlsx", kiv);

    kiv.AnswerMessage("COleDispatchException. SCODE: 000003ec, Description: \"Fake failure\".");
    office.WaitUntilAllReleased("Excel");
    WaitUntil("the report to end", [&] { return FilesIn(installation.DocumentsFolder()).empty(); });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, AFailureOutsideAutomationShowsTheGeneralBoxAndQuitsExcel)
{
    // The 32-bit stand-in cannot let an exception escape into the program: each module unwinds with its own copy of
    // the run-time, which ends the process when it finds no handler of its own. The system unwinds 64-bit programs.
    if constexpr (sizeof(void*) == 4)
        GTEST_SKIP() << "a 32-bit in-process server's exception cannot reach the program";
    const Installation installation;
    const FakeOffice office(installation, {"Excel"}, "throw Excel 0x2AA\n");
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    ExportExcel(main, installation.DocumentsFolder() / "frame.xlsx", kiv);

    const win::WindowRef box = kiv.WaitForMessage("General Exception!");
    EXPECT_EQ(box.Text(), "Exception");
    CloseWithButton(box, IDOK);
    office.WaitUntilAllReleased("Excel");
    EXPECT_EQ(office.CallsTo("Excel", "call", 0x12E).size(), 2u) << "quit after the version and the file";
    WaitUntil("the report to end", [&] { return FilesIn(installation.DocumentsFolder()).empty(); });
    EXPECT_TRUE(LeavesNoWorkingFiles(installation));
    // The program goes on, and so does the next report.
    ExportExcel(main, installation.DocumentsFolder() / "frame.csv", kiv);
    WaitUntil("the file", [&] {
        return std::ranges::count(ContentsOf(installation.DocumentsFolder() / "frame.csv"), '\n') == 2001;
    });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(OfficeReports, EverythingThatExcelConvertsKeepsToItsRowLimit)
{
    const Installation installation;
    installation.UseShippedRig("on-board.ini");
    const FakeOffice office(installation, {"Excel"}, "version 11.0\n");
    Program kiv(installation);
    Peer peer(kiv.WaitUntilReady());
    peer.Register();
    const auto waitUntilIdle = [&] {
        WaitUntil("the busy bit to clear", [&] { return (LeadingInt(peer.Reply("*STB?")) & kExportBusy) == 0; });
    };
    peer.Ask("HOR:REC 100K");
    ASSERT_EQ(peer.Reply("HOR:REC?"), "100000");
    WaitUntil("a frame of the new length", [&] {
        peer.Ask("LOCK");
        WaitUntil("the snapshot", [&] { return peer.Reply("WFMREADY?") == "1"; });
        peer.Ask("WAVEFORM?");
        const std::size_t samples = peer.Samples().size();
        peer.Ask("UNLOCK");
        return samples == 100'000;
    });
    const std::string folder = ToUpper(installation.DocumentsFolder().string()) + "\\";

    // An Excel before version 12 takes 65,000 rows, and a web page or a text file is no smaller for it.
    for (const auto& [word, name] : {std::pair{"html", "PAGE.HTM"}, {"excel", "BOOK.TXT"}, {"excel", "BOOK.XLS"}})
    {
        peer.Ask(Format("EXPORT %s %s%s", word, folder, name));
        kiv.AnswerMessage("Your Excel version can't over 65000 records.");
        waitUntilIdle();
    }
    EXPECT_TRUE(FilesIn(installation.DocumentsFolder()).empty());
    EXPECT_TRUE(office.CallsTo("Excel", "call", 0x2AA).empty()) << "nothing opened in Excel";

    // Comma-separated text is ours, without a limit.
    peer.Ask("EXPORT excel " + folder + "ALL.CSV");
    waitUntilIdle();
    EXPECT_EQ(std::ranges::count(ContentsOf(installation.DocumentsFolder() / "ALL.CSV"), '\n'), 100'001);
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
