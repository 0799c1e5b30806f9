#include "system/harness/harness.h"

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
    kiv.AnswerMessage("No KIV, Enter Demo Mode.");
    const auto main = kiv.WaitUntilReady();
    EXPECT_FALSE(splash.Exists());
    EXPECT_EQ(ClassOf(main), "ZorvaKivClass");

    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    main.Post(WM_SYSCOMMAND, 16); // the window is still there to answer
    const auto about = kiv.WaitForWindow("About Kiv");
    SaveScreenshot("about", about);
    Click(about.Item(IDOK));
    WaitUntilGone(about);

    EXPECT_EQ(kiv.Close(), 0);
    EXPECT_TRUE(std::filesystem::exists(installation.SettingsFolder() / "Environment" / "Demo.ybr"));
}

TEST(Start, ForTheBridgeWithoutHardwareEndsAtOnce)
{
    const Installation installation;
    Program kiv(installation, "/VISA");
    EXPECT_EQ(kiv.WaitForExit(), 0);
}

} // namespace
} // namespace kiv::test
