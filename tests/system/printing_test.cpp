// The screen on paper: a hard copy through the system's default printer, as PostScript and as a picture of it.
#include "base/file.h"
#include "base/format.h"
#include "system/harness/harness.h"
#include "system/harness/test_printer.h"

namespace kiv::test
{
namespace
{

constexpr int kHardCopyCommand = 2720;

/// Beside the screenshots, for Ghostscript to show: gs -sDEVICE=png16m -o page.png FILE.ps
void KeepPrintout(std::string_view name, const std::string& postScript)
{
    const auto folder = ProjectFolder() / "build" / "win64" / "screenshots";
    std::filesystem::create_directories(folder);
    const auto& test = *testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_TRUE(WriteWholeFile(folder / Format("%s.%s-%s.ps", test.test_suite_name(), test.name(), name), postScript));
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

} // namespace
} // namespace kiv::test
