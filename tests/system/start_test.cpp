#include "base/text.h"
#include "system/harness/harness.h"

#include <fstream>
#include <gtest/gtest-spi.h>
#include <stdexcept>

namespace kiv::test
{
namespace
{

/// The stand-in for a system library in the program's folder, which fails that many of its loads, for the programs
/// started meanwhile.
class FailingLibrary
{
public:
    FailingLibrary(const Installation& installation, int failures) : m_folder(installation.ProgramFolder())
    {
        std::filesystem::copy_file(TestProgramFolder() / "msimg32.dll", m_folder / "msimg32.dll",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(m_folder / "failing_library.txt") << failures << '\n';
        // Wine takes the system's own library unless told to take the one beside the program.
        RegSetKeyValueW(HKEY_CURRENT_USER, kOverrides, L"msimg32", REG_SZ, L"native", sizeof L"native");
    }
    ~FailingLibrary() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kOverrides, L"msimg32"); }
    FailingLibrary(const FailingLibrary&) = delete;
    FailingLibrary& operator=(const FailingLibrary&) = delete;

    int FailuresLeft() const
    {
        int failures = -1;
        std::ifstream(m_folder / "failing_library.txt") >> failures;
        return failures;
    }

private:
    static constexpr const wchar_t* kOverrides = LR"(Software\Wine\AppDefaults\KIV.exe\DllOverrides)";
    std::filesystem::path m_folder;
};

TEST(Start, ShowsTheSplashThenDemoModeAndEndsCleanly)
{
    const Installation installation;
    Program kiv(installation);
    const auto splash = WaitFor("the splash", [&] { return kiv.WindowTitled("Qel_KivSplashScreen"); });
    EXPECT_EQ(splash.ScreenRect().Extent(), (Size{491, 405}));
    const auto demo = kiv.WaitForMessage("No KIV, Enter Demo Mode.");
    WaitUntil("the box in front of every window", [&] { return IsTopmost(demo); });
    kiv.AnswerMessage("No KIV, Enter Demo Mode.");
    const auto main = kiv.WaitUntilReady();
    EXPECT_FALSE(IsTopmost(main)); // a box in front leaves the window that comes after it as it is
    EXPECT_FALSE(splash.Exists());
    EXPECT_EQ(ClassOf(main), "ZorvaKivClass");

    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    main.Post(WM_SYSCOMMAND, 16); // the window is still there to answer
    const auto about = kiv.WaitForWindow("About Kiv");
    SaveScreenshot("about", about);
    CloseWithButton(about, IDOK);

    EXPECT_EQ(kiv.Close(), 0);
    EXPECT_TRUE(std::filesystem::exists(installation.SettingsFolder() / "Environment" / "Demo.ybr"));
}

TEST(Start, ForTheBridgeWithoutHardwareEndsAtOnce)
{
    const Installation installation;
    Program kiv(installation, "/VISA");
    EXPECT_EQ(kiv.WaitForExit(), 0);
}

// Under Wine a program whose process a signal kills ends with the exit code of a clean exit, 0. A test must say so at
// once rather than wait on for a window of a program that is gone.
TEST(Start, AnEndThatTheTestDidNotAskForFailsItAtOnce)
{
    constexpr std::string_view kSaid = "has ended without being asked to with exit code 0x0";
    const Installation installation;
    EXPECT_NONFATAL_FAILURE(
        {
            Program kiv(installation);
            kiv.WaitUntilReady();
            TerminateProcess(kiv.Process(), 0);
            WaitForSingleObject(kiv.Process(), INFINITE);
            try
            {
                WaitUntil("a window that will never come", [] { return false; });
            }
            catch (const std::runtime_error& error)
            {
                EXPECT_TRUE(Contains(error.what(), kSaid)) << error.what();
            }
        },
        std::string(kSaid));
}

// Under Wine a start now and then fails in the loader: a system library does not initialise, and the process ends
// before the program has run. That is a start that failed, made again; a program that never gets past its loader still
// fails.
TEST(Start, OneThatTheLoaderFailsIsMadeAgain)
{
    const Installation installation;
    {
        const FailingLibrary library(installation, 1);
        Program kiv(installation);
        kiv.WaitUntilReady();
        EXPECT_EQ(library.FailuresLeft(), 0);
        EXPECT_EQ(kiv.Close(), 0);
    }
    constexpr std::string_view kSaid = "has ended without being asked to with exit code 0xC0000142";
    constexpr int kEveryStart = 100;
    const FailingLibrary library(installation, kEveryStart);
    EXPECT_NONFATAL_FAILURE(
        {
            Program kiv(installation);
            EXPECT_THROW(kiv.WaitUntilReady(), std::runtime_error);
        },
        std::string(kSaid));
    EXPECT_EQ(library.FailuresLeft(), kEveryStart - Program::kStartAttempts);
}

} // namespace
} // namespace kiv::test
