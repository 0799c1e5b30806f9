#include "base/text.h"
#include "system/harness/harness.h"

#include <gtest/gtest-spi.h>
#include <stdexcept>

namespace kiv::test
{
namespace
{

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

} // namespace
} // namespace kiv::test
