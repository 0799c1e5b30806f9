// The screen on paper: a hard copy through the system's default printer, as PostScript and as a picture of it.
#include "base/format.h"
#include "instrument/wo_sys.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/harness/test_printer.h"

namespace kiv::test
{
namespace
{

constexpr int kHardCopyCommand = 2720;
constexpr int kPreviewCommand = 2721;
constexpr int kPrintButton = 257;
constexpr int kFitWidthButton = 274;
constexpr int kZoomList = 264;
constexpr int kPageNumberBox = 261;
/// The oscilloscope screen at the window's first size.
constexpr Size kScreenPixels{620, 453};

/// A monitor a metre wide shows the screen so large that its true size needs several sheets.
void CalibrateHugeMonitor()
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Morvik\\Preview\\Monitor Calibration", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::int32_t centimetres = 0;
    const double width = 100;
    const double height = 62.5;
    RegSetValueExW(key, L"Unit", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&centimetres), sizeof(centimetres));
    RegSetValueExW(key, L"Width", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&width), sizeof(width));
    RegSetValueExW(key, L"Height", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&height), sizeof(height));
    RegCloseKey(key);
}

int PagesIn(const std::string& postScript)
{
    int pages = 0;
    for (std::size_t at = postScript.find("%%Page: "); at != std::string::npos;
         at = postScript.find("%%Page: ", at + 1))
        ++pages;
    return pages;
}

/// Beside the screenshots, for Ghostscript to show: gs -sDEVICE=png16m -o page.png FILE.ps
void KeepPrintout(std::string_view name, const std::string& postScript)
{
    const auto& test = *testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_TRUE(KeepFile(Format("%s.%s-%s.ps", test.test_suite_name(), test.name(), name), postScript));
}

TEST(Printing, HardCopyPrintsTheScreenOnTheDefaultPrinter)
{
    const Installation installation;
    const auto job = installation.DocumentsFolder() / "hard-copy.ps";
    const TestPrinter printer(job);
    ASSERT_TRUE(printer.IsInstalled());
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();

    main.Post(WM_COMMAND, kHardCopyCommand);
    kiv.AnswerMessage("Start to print(Y/N)", IDYES);
    const std::string postScript = printer.WaitForJob();
    EXPECT_NE(postScript.find("%%Page: 1"), std::string::npos);
    EXPECT_EQ(postScript.find(Format("/Width %d", kScreenPixels.cx)), std::string::npos)
        << "drawn at the printer's resolution";
    KeepPrintout("page", postScript);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(Printing, HardCopyWithoutAPrinterSaysSoAndWorksAgainLater)
{
    const Installation installation;
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    main.Post(WM_COMMAND, kHardCopyCommand);
    kiv.AnswerMessage("Start to print(Y/N)", IDYES);
    kiv.AnswerMessage("Hard Copy Error!");

    const auto job = installation.DocumentsFolder() / "later.ps";
    const TestPrinter printer(job);
    ASSERT_TRUE(printer.IsInstalled());
    main.Post(WM_COMMAND, kHardCopyCommand);
    kiv.AnswerMessage("Start to print(Y/N)", IDYES);
    EXPECT_NE(printer.WaitForJob().find("%%Page: 1"), std::string::npos);
    EXPECT_EQ(kiv.WindowSaying("Hard Copy Error!"), win::WindowRef());
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(Printing, PreviewTilesTheTrueSizeScreenAndPrintsEveryTile)
{
    const Installation installation;
    const auto job = installation.DocumentsFolder() / "tiles.ps";
    const TestPrinter printer(job);
    ASSERT_TRUE(printer.IsInstalled());
    CalibrateHugeMonitor();
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();

    main.Post(WM_COMMAND, kPreviewCommand);
    const auto preview = kiv.WaitForWindow("Preview");
    Settle(preview);
    // The window is maximised, so its frame lies outside the desktop.
    SaveScreenshot("one-page");
    Choose(preview.Item(kZoomList), 7);
    Settle(preview);
    SaveScreenshot("tiles");
    // A page number outside the document gives way to the nearest page.
    for (const auto& [typed, shown] : {std::pair{"9", "4"}, std::pair{"0", "1"}})
    {
        ReplaceText(preview.Item(kPageNumberBox), typed);
        WaitUntil("the page number", [&] { return preview.Item(kPageNumberBox).Text() == shown; });
    }

    Click(preview.Item(kPrintButton));
    const auto range = kiv.WaitForWindow("Page Range");
    Settle(range);
    SaveScreenshot("page-range", range);
    Click(range.Item(IDOK));
    const std::string postScript = printer.WaitForJob();
    EXPECT_GE(PagesIn(postScript), 3);
    EXPECT_EQ(postScript.find(Format("/Width %d", kScreenPixels.cx)), std::string::npos)
        << "the true size is drawn again at the printer's resolution";
    KeepPrintout("pages", postScript);
    WaitUntil("the preview to close", [&] { return !kiv.WindowTitled("Preview"); });
    EXPECT_EQ(kiv.Close(), 0);
}

DWORD StoredSize(const wchar_t* value)
{
    DWORD size = 0;
    RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Morvik\\Preview\\KIV Test Printer", value, RRF_RT_REG_BINARY, nullptr,
                 nullptr, &size);
    return size;
}

TEST(Printing, PreviewStretchesThePictureToThePaperWidthAndKeepsThePrintersSettings)
{
    const Installation installation;
    const TestPrinter printer(installation.DocumentsFolder() / "fit-width.ps");
    ASSERT_TRUE(printer.IsInstalled());
    // Margins alone are no settings: the driver's own are taken, and kept on closing.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Morvik\\Preview\\KIV Test Printer", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::int32_t margins[4] = {1000, 1000, 1000, 1000};
    RegSetValueExW(key, L"Margin", 0, REG_BINARY, reinterpret_cast<const BYTE*>(margins), sizeof(margins));
    RegCloseKey(key);
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    main.Post(WM_COMMAND, kPreviewCommand);
    const auto preview = kiv.WaitForWindow("Preview");
    Click(preview.Item(kFitWidthButton));
    Settle(preview);
    // Resting on a button raises its frame and, after a moment, shows its tip.
    MovePointer(preview.Item(kPrintButton), {15, 15});
    WaitUntil("the tip", [&] {
        return std::ranges::any_of(kiv.Windows(), [](win::WindowRef window) {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            return std::wstring_view(name) == L"tooltips_class32" && window.Text() == "Print Out";
        });
    });
    SaveScreenshot("fit-width");
    preview.Post(WM_SYSCOMMAND, 278);
    const auto calibration = kiv.WaitForWindow("Monitor Calibration");
    Settle(calibration);
    SaveScreenshot("monitor-calibration", calibration);
    calibration.Post(WM_COMMAND, IDCANCEL);
    WaitUntilGone(calibration);

    // So much narrower than the screen, the page takes the screen's pixels, stretched within the margins.
    Click(preview.Item(kPrintButton));
    Click(kiv.WaitForWindow("Page Range").Item(IDOK));
    const std::string postScript = printer.WaitForJob();
    KeepPrintout("stretched", postScript);
    EXPECT_EQ(PagesIn(postScript), 1);
    EXPECT_NE(postScript.find(Format("/Width %d", kScreenPixels.cx)), std::string::npos);
    WaitUntil("the preview to close", [&] { return !kiv.WindowTitled("Preview"); });
    // The printer's settings are stored as the preview ends, a moment after its window has gone.
    WaitUntil("the printer's settings stored",
              [&] { return StoredSize(L"DevMode") > 0 && StoredSize(L"DevNames") > 0; });
    EXPECT_GT(StoredSize(L"DevMode"), sizeof(DEVMODEW) / 2);
    EXPECT_GT(StoredSize(L"DevNames"), 4 * sizeof(WORD));
    EXPECT_EQ(StoredSize(L"Margin"), sizeof(margins));
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(Printing, PreviewWithoutAPrinterSaysSoAndCloses)
{
    const Installation installation;
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    main.Post(WM_COMMAND, kPreviewCommand);
    kiv.AnswerMessage("No Printer Driver!");
    WaitUntil("the preview to close", [&] { return !kiv.WindowTitled("Preview"); });
    // Closed for good: the next request opens it again.
    main.Post(WM_COMMAND, kPreviewCommand);
    kiv.AnswerMessage("No Printer Driver!");
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(Printing, PreviewSpeaksChineseWhenTheProgramDoes)
{
    const Installation installation;
    const TestPrinter printer(installation.DocumentsFolder() / "unused.ps");
    ASSERT_TRUE(printer.IsInstalled());
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Utility);
    panel.Choose(0, 0, std::ssize(kLanguages));
    ASSERT_EQ(kLanguages[0], Language::ChineseTraditional);

    panel.Main().Post(WM_COMMAND, kPreviewCommand);
    const auto preview = kiv.WaitForWindow("\u9810\u89bd");
    Settle(preview);
    SaveScreenshot("chinese");
    preview.Post(WM_CLOSE);
    WaitUntil("the preview to close", [&] { return !kiv.WindowTitled("\u9810\u89bd"); });
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
