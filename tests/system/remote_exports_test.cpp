// EXPORT, IMPORT and RECALL from another process: each reaches the program's own exporters, reports, printing and
// loaders, and the busy bit of "*STB?" clears once the work has ended, whatever came of it.
#include "base/file.h"
#include "base/parse.h"
#include "base/text.h"
#include "system/harness/fake_office.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/harness/test_printer.h"
#include "system/remote_peer.h"

#include <fstream>

namespace kiv::test
{
namespace
{

namespace fs = std::filesystem;

constexpr int kExportBusy = 256;
constexpr Rect kGrid{70, 70, 520, 460};
constexpr Colour kFirstTrace = Rgb(255, 255, 0);
constexpr Colour kReference = Rgb(255, 255, 255);

class RemoteExports : public testing::Test
{
protected:
    /// Sends the command and waits until the program has finished the work that it started.
    void Run(std::string_view command)
    {
        peer->Ask(command);
        WaitUntilIdle();
    }

    void WaitUntilIdle()
    {
        WaitUntil("the busy bit to clear", [&] { return (LeadingInt(peer->Reply("*STB?")) & kExportBusy) == 0; });
    }

    void Start()
    {
        kiv.emplace(installation);
        peer.emplace(kiv->WaitUntilReady());
        peer->Register();
    }

    /// The documents folder as the command gives it: the program receives every command in upper case.
    std::string Folder() const { return ToUpper(installation.DocumentsFolder().string()) + "\\"; }

    Installation installation;
    std::optional<Program> kiv;
    std::optional<Peer> peer;
};

// A peer is a program of the system's code page: it names files and reads answers in it.
TEST_F(RemoteExports, NamesAndAnswersTravelInTheSystemsCodePage)
{
    Start();
    const std::wstring name = L"SPUR\u00C4.KIVW";
    const std::string named = Folder() + win::FromWide(name, CP_ACP);
    Run("EXPORT kivw " + named + " CH1");
    ASSERT_FALSE(ContentsOf(installation.DocumentsFolder() / name).empty());
    peer->Ask("RECALL REF1 " + named);
    WaitUntil("the reference", [&] { return Picture(kiv->MainWindow()).BoundsOf(kReference, kGrid).Width() > 400; });
    const std::string temperature = peer->Reply("TEMPERATURE?");
    EXPECT_TRUE(temperature.ends_with(win::FromWide(L" \u00B0C", CP_ACP))) << temperature;
    EXPECT_EQ(kiv->Close(), 0);
}

TEST_F(RemoteExports, EveryExportWordWritesItsFile)
{
    const FakeOffice office(installation, {"Word", "Excel"});
    Start();
    const fs::path documents = installation.DocumentsFolder();
    struct Row
    {
        std::string_view arguments;
        std::vector<std::string_view> files;
        std::string_view firstBytes;
    };
    const Row rows[] = {
        {"csv ONE.CSV 1", {"ONE.CSV"}, "-"},
        {"csv ALL.CSV ONEFILE", {"ALL.CSV"}, "-"},
        {"txt EACH.TXT", {"EACH-CH1.TXT", "EACH-CH2.TXT"}, ""},
        {"tsv TAB.TSV 0", {"TAB.TSV"}, "-"},
        {"matlab SCRIPT.M", {"SCRIPT.M"}, "CH1 = ["},
        {"wav SOUND.WAV", {"SOUND.WAV"}, "RIFF"},
        {"bitmap SCREEN.PNG", {"SCREEN.PNG"}, "\x89PNG"},
        {"kivw TRACE.KIVW CH2 SCREEN", {"TRACE.KIVW"}, ""},
        {"word REPORT.DOC", {"REPORT.DOC"}, ""},
        {"excel BOOK.XLSX", {"BOOK.XLSX"}, "workbook format 51\r\nUnit:ps, Unit:uV, Unit:uV\r\n"},
        {"html PAGE.HTM", {"PAGE.HTM"}, ""},
    };
    for (const Row& row : rows)
    {
        const std::string_view word = row.arguments.substr(0, row.arguments.find(' '));
        const std::string_view name = row.arguments.substr(word.size() + 1);
        Run("EXPORT " + std::string(word) + " " + Folder() + std::string(name));
        for (const std::string_view file : row.files)
        {
            const fs::path path = documents / file;
            WaitUntil("the exported file", [&] { return !ContentsOf(path).empty(); });
            EXPECT_TRUE(ContentsOf(path).starts_with(row.firstBytes)) << file;
        }
    }
    // Without a spectrum the export says so, and the request still ends.
    peer->Ask("EXPORT fft " + Folder() + "SPECTRUM.CSV");
    kiv->AnswerMessage("FFT function not enabled!");
    WaitUntilIdle();
    peer->Ask("FFT:SOURCE CH1");
    Run("EXPORT fft " + Folder() + "SPECTRUM.CSV");
    EXPECT_TRUE(ContentsOf(documents / "SPECTRUM.CSV").starts_with("Frequency,"));

    // A source that the instrument lacks writes nothing.
    Run("EXPORT kivw " + Folder() + "NONE.KIVW CH3");
    EXPECT_FALSE(fs::exists(documents / "NONE.KIVW"));

    // The demo unit cannot save frames: the message shows, and the request still ends.
    peer->Ask("EXPORT kiv " + Folder() + "FRAME.KIV");
    kiv->AnswerMessage("Save function for Model-D Series is not available");
    WaitUntilIdle();
    EXPECT_FALSE(fs::exists(documents / "FRAME.KIV"));

    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    Run("EXPORT clipboard");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(kiv->Close(), 0);
}

// Nobody need be at the instrument to answer the box that says why: the request ends, the capture runs again and the
// old file stays, while the box waits for whoever comes by.
TEST_F(RemoteExports, WithoutOfficeAReportEndsAtOnceAndKeepsTheOldFile)
{
    constexpr int kRunStateBits = 0xF;
    constexpr int kStopped = 4;
    const fs::path documents = installation.DocumentsFolder();
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"word R.DOC", "Run WORD.exe Error."},
        {"html R.HTM", "Run EXCEL.exe Error."},
        {"excel R.XLSX", "Run EXCEL.exe Error."},
    };
    for (const auto& [arguments, message] : rows)
        ASSERT_TRUE(WriteWholeFile(documents / arguments.substr(arguments.find(' ') + 1), std::string_view("old")));
    Start();
    const auto isCapturing = [&] { return (LeadingInt(peer->Reply("*STB?")) & kRunStateBits) != kStopped; };
    ASSERT_TRUE(isCapturing());
    for (const auto& [arguments, message] : rows)
    {
        const std::string_view word = arguments.substr(0, arguments.find(' '));
        const std::string_view name = arguments.substr(word.size() + 1);
        Run("EXPORT " + std::string(word) + " " + Folder() + std::string(name));
        WaitUntil("the capture to run again", isCapturing);
        const win::WindowRef box = kiv->WaitForMessage(message);
        EXPECT_EQ(ContentsOf(documents / name), "old") << name;
        CloseWithButton(box, IDOK);
    }
    EXPECT_EQ(std::ranges::count_if(fs::directory_iterator(documents),
                                    [](const auto& entry) { return entry.is_regular_file(); }),
              std::ssize(rows))
        << "no file beside them";

    // Nor does a box that nobody answers keep the program from closing.
    Run("EXPORT word " + Folder() + "R.DOC");
    kiv->WaitForMessage("Run WORD.exe Error.");
    SaveScreenshot("report-notice", kiv->MainWindow());
    EXPECT_EQ(kiv->Close(), 0);
}

// The same holds for every box that only tells why an export or an import wrote or loaded nothing: it stays open for
// whoever comes by, while the request ends, the capture runs on and the old file stays.
TEST_F(RemoteExports, ABoxThatOnlyTellsWhyHoldsNeitherTheRequestNorTheCapture)
{
    constexpr int kRunStateBits = 0xF;
    constexpr int kStopped = 4;
    const FakeOffice office(installation, {"Word", "Excel"}, "fail Word 0x6C\nfail Excel 0x11C\n");
    const fs::path documents = installation.DocumentsFolder();
    struct Row
    {
        std::string_view command;
        std::string_view file; ///< holds "old" beforehand unless it is missing
        std::string_view message;
        bool missing = false;
    };
    const Row rows[] = {
        {"EXPORT fft", "SPECTRUM.CSV", "FFT function not enabled!"},
        {"EXPORT kiv", "FRAME.KIV", "Save function for Model-D Series is not available"},
        {"EXPORT csv", "NONE\\VALUES.CSV", "VALUES-CH1.CSV Can't Overwrite!", true},
        {"EXPORT word", "R.DOC", "COleDispatchException. SCODE: 000003ec"},
        {"EXPORT excel", "R.XLSX", "COleDispatchException. SCODE: 000003ec"},
        {"IMPORT kiv", "BAD.KIV", "File Format Error!"},
        {"IMPORT kiv", "MISSING.KIV", "File Load Error!", true},
    };
    for (const Row& row : rows)
    {
        if (!row.missing)
        {
            ASSERT_TRUE(WriteWholeFile(documents / row.file, std::string_view("old")));
        }
    }
    Start();
    const auto hasEnded = [&] {
        const int status = LeadingInt(peer->Reply("*STB?"));
        return (status & kExportBusy) == 0 && (status & kRunStateBits) != kStopped;
    };
    ASSERT_TRUE(hasEnded());
    for (const Row& row : rows)
    {
        peer->Ask(std::string(row.command) + " " + Folder() + std::string(row.file));
        const win::WindowRef box = kiv->WaitForMessage(row.message);
        WaitUntil("the request to end and the capture to run", hasEnded);
        EXPECT_TRUE(box.Exists() && box.IsVisible()) << row.message;
        // It holds no window of the program, so nothing but this keeps it from going behind one.
        WaitUntil("the box in front", [&] { return IsTopmost(box); });
        EXPECT_EQ(fs::exists(documents / row.file), !row.missing) << row.file;
        EXPECT_EQ(ContentsOf(documents / row.file), row.missing ? "" : "old") << row.file;
        CloseWithButton(box, IDOK);
    }
    EXPECT_EQ(kiv->Close(), 0);
}

TEST_F(RemoteExports, PrintAndPreviewEndTheirRequest)
{
    const fs::path job = installation.DocumentsFolder() / "remote.ps";
    const TestPrinter printer(job);
    ASSERT_TRUE(printer.IsInstalled());
    Start();
    peer->Ask("EXPORT print");
    EXPECT_NE(LeadingInt(peer->Reply("*STB?")) & kExportBusy, 0);
    kiv->AnswerMessage("Start to print(Y/N)", IDYES);
    EXPECT_NE(printer.WaitForJob().find("%%Page: 1"), std::string::npos);
    WaitUntilIdle();

    peer->Ask("EXPORT preview");
    const win::WindowRef preview = kiv->WaitForWindow("Preview");
    EXPECT_NE(LeadingInt(peer->Reply("*STB?")) & kExportBusy, 0);
    preview.Post(WM_CLOSE);
    WaitUntilGone(preview);
    WaitUntilIdle();
    EXPECT_EQ(kiv->Close(), 0);
}

TEST_F(RemoteExports, ImportReviewsAFrameAndRecallDrawsAReference)
{
    const fs::path frame = installation.DocumentsFolder() / "SINE.KIV";
    std::ofstream(frame, std::ios::binary)
        << ContentsOf(ProjectFolder() / "tests" / "fuzz" / "corpus" / "kiv_file" / "sine.kiv");
    Start();
    const win::WindowRef main = kiv->MainWindow();

    Run("EXPORT kivw " + Folder() + "TRACE.KIVW CH1");
    ASSERT_FALSE(ContentsOf(installation.DocumentsFolder() / "TRACE.KIVW").empty());
    peer->Ask("RECALL REF1 " + Folder() + "TRACE.KIVW");
    WaitUntil("the reference", [&] { return Picture(main).BoundsOf(kReference, kGrid).Width() > 400; });
    SaveScreenshot("recalled-reference", main);
    peer->Ask("RECALL REF1 NONE");
    WaitUntil("the reference gone", [&] { return Picture(main).BoundsOf(kReference, kGrid).IsEmpty(); });

    peer->Ask("RUNSTOP");
    const Picture stopped(main);
    peer->Ask("IMPORT kiv " + Folder() + "SINE.KIV");
    WaitUntil("the reviewed frame", [&] { return Picture(main).Differs(stopped, kGrid); });
    EXPECT_GT(Picture(main).BoundsOf(kFirstTrace, kGrid).Width(), 400);
    SaveScreenshot("imported-frame", main);
    peer->Ask("IMPORT kivw " + Folder() + "SINE.KIV"); // not a form that IMPORT knows
    EXPECT_EQ(kiv->Windows().size(), 1u);
    EXPECT_EQ(kiv->Close(), 0);
}

TEST_F(RemoteExports, PassFailSavesEveryFailedFrame)
{
    Start();
    // The second channel's trace is the mask of the first, which therefore fails every frame.
    Run("EXPORT kivw " + Folder() + "MASK.KIVW CH2");
    peer->Ask("RECALL REF1 " + Folder() + "MASK.KIVW");
    peer->Ask("PASSFAIL:SETMASK CH1 REF1 1mV 1ns");
    Settle(kiv->MainWindow());
    peer->Ask("PASSFAIL:START 0 4");
    const fs::path folder = installation.ProgramFolder() / "QuickSave";
    const auto firstSaved = [&] {
        if (PathExists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().starts_with("CH1_") && entry.path().extension() == ".kivw")
                    return entry.path();
        return fs::path();
    };
    WaitUntil("a saved failure", [&] { return !firstSaved().empty() && !ContentsOf(firstSaved()).empty(); });
    peer->Ask("PASSFAIL:STOP");
    EXPECT_NE(ContentsOf(firstSaved()).find("Data="), std::string::npos);
    EXPECT_EQ(kiv->Close(), 0);
}

} // namespace
} // namespace kiv::test
