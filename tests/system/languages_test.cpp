// The system's dialogs and boxes in the language chosen, whichever thread of the program opens them.
#include "base/format.h"
#include "instrument/wo_sys.h"
#include "report/report_ids.h"
#include "system/harness/fake_office.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"

namespace kiv::test
{
namespace
{

void ChooseLanguage(const FrontPanel& panel, Language language)
{
    panel.ShowPage(PanelPage::Utility);
    panel.Choose(0, static_cast<int>(std::ranges::find(kLanguages, language) - kLanguages.begin()),
                 std::ssize(kLanguages));
}

/// Reports are asked for until their first window shows; other commands are asked for once.
win::WindowRef Open(const Program& kiv, win::WindowRef main, Command command, bool report, std::string_view title)
{
    const auto ask = [&] { main.Post(WM_COMMAND, static_cast<WPARAM>(command)); };
    if (report)
        return kiv.AskForWindow(title, ask);
    ask();
    return kiv.WaitForWindow(title);
}

// The exports and imports ask for their files on the window's thread, the reports on a thread of their own.
TEST(Languages, FileDialogsOpenInTheLanguageChosen)
{
    constexpr std::string_view kSaveAs = "另存为";
    const struct
    {
        Command command;
        std::string_view title;
        bool report = false;
        int browse = 0; ///< the button of the command's own dialog that opens the file dialog
    } cases[] = {
        {Command::ExportBitmap, kSaveAs},
        {Command::ImportKiv, "打开"},
        {Command::ExportWord, kSaveAs, true},
        {Command::ExportHtml, kSaveAs, true},
        {Command::ExportExcel, "Excel Export Settings", true, IDC_EXCEL_BROWSE},
    };
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    ChooseLanguage(panel, Language::ChineseSimplified);
    for (const auto& [command, title, report, browse] : cases)
    {
        SCOPED_TRACE(static_cast<int>(command));
        const win::WindowRef first = Open(kiv, panel.Main(), command, report, title);
        Settle(first);
        if (browse != 0)
            Click(first.Item(browse));
        const win::WindowRef dialog = browse != 0 ? kiv.WaitForWindow(kSaveAs) : first;
        Settle(dialog);
        EXPECT_EQ(dialog.Item(IDCANCEL).Text(), "取消");
        SaveScreenshot(Format("file-dialog-%d", static_cast<int>(command)), dialog);
        CloseWithButton(dialog, IDCANCEL);
        if (browse != 0)
        {
            CloseWithButton(first, IDCANCEL);
        }
    }
    EXPECT_EQ(kiv.Close(), 0);
}

// Office's errors are told by a box of the report's thread that no window owns.
TEST(Languages, AReportsAutomationErrorIsToldInTheLanguageChosen)
{
    const Installation installation;
    const FakeOffice office(installation, {"Word"}, "refuse Word 0x66\n");
    Program kiv(installation);
    const FrontPanel panel(kiv);
    ChooseLanguage(panel, Language::ChineseTraditional);
    panel.Main().Post(WM_COMMAND, static_cast<WPARAM>(Command::ExportWord));
    kiv.AnswerFileDialog("另存新檔", installation.DocumentsFolder() / "never.doc");

    const auto box = kiv.WaitForMessage("COleException. SCODE: 80004005.");
    Settle(box);
    EXPECT_EQ(box.Item(IDOK).Text(), "確定");
    SaveScreenshot("automation-error", box);
    Click(box.Item(IDOK));
    office.WaitUntilAllReleased("Word");
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
