#include "panel/dialogs/hot_key_ids.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include <sstream>

namespace kiv::test
{
namespace
{

// At the window size of a first start the grid spans (50,67)-(549,466): 400 rows for 16000 screen units. The demo
// starts at 2 us per division.
constexpr int kGridLeft = 50;
constexpr int kGridRight = 549;
constexpr int kGridBottom = 466;
constexpr int kCentreColumn = (kGridLeft + kGridRight) / 2;

constexpr int RowOfUnits(int units)
{
    return kGridBottom - units * 400 / 16000;
}

std::filesystem::path CallLog(const Installation& installation)
{
    return installation.RigFile().parent_path() / "calls.log";
}

// Runs an action and waits until the hardware library has logged a call since.
template <class Action>
void ExpectCall(const Installation& installation, std::string_view call, Action action)
{
    const std::size_t before = ContentsOf(CallLog(installation)).size();
    action();
    WaitUntil(call, [&] { return ContentsOf(CallLog(installation)).find(call, before) != std::string::npos; });
}

// Element `index` of an array of little-endian words that a settings file holds as hexadecimal bytes.
std::int64_t StoredWord(const std::filesystem::path& file, std::string_view name, int wordSize, int index)
{
    const std::string text = ContentsOf(file);
    const std::string key = "[" + std::string(name) + "]\r\n";
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        throw std::runtime_error("no " + key);
    const std::size_t start = at + key.size();
    std::istringstream bytes(text.substr(start, text.find(';', start) - start));
    std::vector<std::uint8_t> values;
    for (std::string byte; bytes >> byte;)
        values.push_back(static_cast<std::uint8_t>(std::stoi(byte, nullptr, 16)));
    std::uint64_t word = 0;
    for (int i = wordSize - 1; i >= 0; --i)
        word = word << 8 | values.at(static_cast<std::size_t>(index * wordSize + i));
    return wordSize == 4 ? static_cast<std::int32_t>(word) : static_cast<std::int64_t>(word);
}

// An on-board unit: its time bases go in steps of 1, 2.5 and 5.
constexpr std::string_view kLoggedRig = R"([rig]
log = calls.log
[unit]
model = 0x7A53
id = RA7A530001
ch1 = sine frequency=10kHz amplitude=1V
)";

class Pointer : public testing::Test
{
protected:
    Pointer() { installation.WriteRig(kLoggedRig); }

    std::filesystem::path DeviceFile() const
    {
        return installation.SettingsFolder() / "Environment" / "RA7A530001.ybr";
    }

    Installation installation;
};

TEST_F(Pointer, DragsAGroundMarkerTheTriggerLevelAndACursor)
{
    {
        Program kiv(installation);
        const FrontPanel panel(kiv);
        const win::WindowRef main = panel.Main();
        SaveScreenshot("pointer-start", main);

        // CH1's marker sits left of the grid at its ground, 10000 units up.
        ExpectCall(installation, "KivSetting(7, 0, 8000",
                   [&] { Drag(main, {kGridLeft - 4, RowOfUnits(10000)}, {kGridLeft - 4, RowOfUnits(8000)}); });

        // The level marker hangs on the grid's right edge, 167 mV (1670 units at 200 mV per division) above ground.
        Settle(main);
        Drag(main, {kGridRight - 3, RowOfUnits(8000 + 1670)}, {kGridRight - 3, RowOfUnits(8000 + 3000)});

        panel.ShowPage(PanelPage::Cursor);
        panel.ClickItem(1); // the time cursors
        Settle(main);
        Drag(main, {kCentreColumn, 300}, {kCentreColumn + 100, 300});
        SaveScreenshot("pointer-dragged", main);
        EXPECT_EQ(kiv.Close(), 0);
    }
    // 3000 units at 200 mV per division are 300 mV; 100 of 500 columns at 2 us per division are 4 us.
    EXPECT_EQ(StoredWord(DeviceFile(), "iGnd", 4, 0), 8000);
    EXPECT_EQ(StoredWord(DeviceFile(), "i64VoltThres", 8, 0), 300'000);
    EXPECT_NEAR(StoredWord(DeviceFile(), "i64CsrTime", 8, 0), 4'000'000, 100'000);
}

TEST_F(Pointer, FitsAMarkedAreaAndZoomsWithTheWheel)
{
    Program kiv(installation);
    const FrontPanel panel(kiv);
    const win::WindowRef main = panel.Main();

    // 110 columns are 4.4 us: the fastest time base that shows them has 1 us per division.
    ExpectCall(installation, "KivSetting(4, 0, 100000000)", [&] {
        MovePointer(main, {150, 120});
        PressButton(MouseButton::Right);
        Settle(main);
        MovePointer(main, {200, 200});
        MovePointer(main, {260, 300});
        Settle(main);
        SaveScreenshot("area-readout", main);
        ReleaseButton(MouseButton::Right);
        Settle(main);
        SaveScreenshot("area-menu");
        kiv.ChooseFromMenu(1);
    });
    ExpectCall(installation, "KivSetting(4, 0, 250000000)", [&] { TurnWheel(main, {300, 250}, 1); });
    ExpectCall(installation, "KivSetting(4, 0, 100000000)", [&] { TurnWheel(main, {300, 250}, -1); });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Pointer, ARightClickOnTheTimeZoomKeyTakesOneStepToLessTimePerDivision)
{
    Program kiv(installation);
    const FrontPanel panel(kiv);
    const win::WindowRef main = panel.Main();

    // The key sits at the right end of the HORIZONTAL title row. The rig's first time base is sent as 50000000.
    ExpectCall(installation, "KivSetting(4, 0, 100000000)", [&] {
        MovePointer(main, {851, 100});
        PressButton(MouseButton::Right);
        ReleaseButton(MouseButton::Right);
        Settle(main);
    });
    SaveScreenshot("time-zoom-key", main);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Pointer, TheWindowMovesByItsBackgroundAndResizesByItsGrip)
{
    Program kiv(installation);
    const FrontPanel panel(kiv);
    const win::WindowRef main = panel.Main();
    const Rect before = main.ScreenRect();
    Drag(main, {600, 20}, {650, 60}); // each step is taken from where the window has got to
    WaitUntil("the window to move", [&] { return main.ScreenRect().TopLeft() != before.TopLeft(); });
    Settle(main);
    // The point pressed stays under the pointer.
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_EQ(main.ToClient({pointer.x, pointer.y}), (Point{600, 20}));

    const int width = main.ClientRect().Width();
    Drag(main, {857, 548}, {657, 398}); // the grip, towards a smaller size
    WaitUntil("a smaller window", [&] { return main.ClientRect().Width() < width; });
    Settle(main);
    SaveScreenshot("smaller", main);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Pointer, ARecordedHotKeySurvivesARestart)
{
    constexpr int kDisplayPageRow = 33;
    {
        Program kiv(installation);
        const FrontPanel panel(kiv);
        panel.ShowPage(PanelPage::Utility);
        panel.ClickItem(9);
        panel.ClickItem(2);
        const win::WindowRef dialog = kiv.WaitForWindow("Hot-Key Settings");
        for (int row = 0; row < kDisplayPageRow; ++row)
            PressKey(VK_DOWN);
        Settle(dialog);
        SaveScreenshot("hot-keys", dialog);

        Click(dialog.Item(IDC_RECORD_KEY));
        Settle(dialog);
        SaveScreenshot("key-prompt");
        PressKey('T', {VK_CONTROL}); // Always On Top has it
        Settle(dialog);
        SaveScreenshot("key-in-use");
        PressKey('Q', {VK_MENU}); // an Alt chord arrives as a system key
        WaitUntil("the prompt to close", [&] { return kiv.Windows().size() == 2; });
        SaveScreenshot("key-recorded", dialog);
        PressKey(VK_RETURN); // does not end the dialog
        Settle(dialog);
        ASSERT_TRUE(dialog.Exists());
        CloseWithButton(dialog, IDC_HOT_KEY_OK);
        EXPECT_EQ(kiv.Close(), 0);
    }
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Trigger);
    const Rect items = FrontPanel::ItemArea(0).Union(FrontPanel::ItemArea(kPanelItemCount - 1));
    const Picture before(panel.Main());
    PressKey('Q', {VK_MENU});
    WaitUntil("the DISPLAY page", [&] { return Picture(panel.Main()).Differs(before, items); });
    PressKey(VK_ESCAPE); // the hidden edit must not close the window
    Settle(panel.Main());
    ASSERT_TRUE(panel.Main().Exists());
    SaveScreenshot("hot-key-display", panel.Main());
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Pointer, AlwaysOnTopEndsWithTheSecondPress)
{
    Program kiv(installation);
    const FrontPanel panel(kiv);
    const win::WindowRef main = panel.Main();
    const auto isTopmost = [](HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    PressKey('T', {VK_CONTROL});
    WaitUntil("a topmost window", [&] { return isTopmost(main.Hwnd()); });
    PressKey('T', {VK_CONTROL});
    WaitUntil("an ordinary window", [&] { return !isTopmost(main.Hwnd()); });
    // In front of every other ordinary window.
    for (HWND above = GetWindow(main.Hwnd(), GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
        EXPECT_TRUE(!IsWindowVisible(above) || isTopmost(above)) << ClassOf(win::WindowRef(above));
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Pointer, TheSetupKeyPromptAndTheProbeDialogsOpen)
{
    constexpr int kLoadSetupExtensionRow = 5;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Display);
    panel.Choose(7, 3, 5);
    const win::WindowRef voltage = kiv.WaitForWindow("Voltage Probe");
    SaveScreenshot("voltage-probe", voltage);
    PressKey(VK_ESCAPE);
    WaitUntilGone(voltage);
    panel.Choose(7, 4, 5);
    const win::WindowRef current = kiv.WaitForWindow("Current Probe Settings");
    SaveScreenshot("current-probe", current);
    PressKey(VK_ESCAPE);
    WaitUntilGone(current);

    panel.ShowPage(PanelPage::Utility);
    panel.ClickItem(9);
    panel.ClickItem(2);
    const win::WindowRef dialog = kiv.WaitForWindow("Hot-Key Settings");
    for (int row = 0; row < kLoadSetupExtensionRow; ++row)
        PressKey(VK_DOWN);
    Click(dialog.Item(IDC_RECORD_KEY));
    Settle(dialog);
    PressKey(VK_F10);
    WaitUntil("the prompt to close", [&] { return kiv.Windows().size() == 2; });
    CloseWithButton(dialog, IDC_HOT_KEY_OK);

    PressKey(VK_F10); // a system key too, which must not open the window menu
    WaitUntil("the setup key prompt", [&] { return kiv.Windows().size() == 2; });
    SaveScreenshot("setup-key-prompt");
    PressKey(VK_ESCAPE);
    WaitUntil("the prompt to close", [&] { return kiv.Windows().size() == 1; });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Pointer, TheAutoSetsHintOpensAfterAnAutoSet)
{
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ClickButton(Command::AutoSet);
    const win::WindowRef hint = kiv.WaitForWindow("KIV Information");
    SaveScreenshot("auto-set-hint", hint);
    CloseWithButton(hint, IDOK);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(DemoDialogs, TheGeneratorsAskForFrequencyAndVoltage)
{
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Demo);
    for (const auto& [item, title] : {std::pair{1, "Set Frequency"}, std::pair{2, "Set Voltage"}})
    {
        panel.ClickItem(item);
        const win::WindowRef dialog = kiv.WaitForWindow(title);
        SaveScreenshot(title, dialog);
        CloseWithButton(dialog, IDCANCEL);
    }
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
