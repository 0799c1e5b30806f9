#include "base/format.h"
#include "instrument/wo_sys.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"

namespace kiv::test
{
namespace
{

constexpr std::string_view kTwoUnits = R"([rig]
log = calls.log
[unit]
ch1 = sine frequency=200kHz amplitude=4V
ch2 = square frequency=100kHz amplitude=3V
[unit]
ch1 = triangle frequency=300kHz amplitude=2V
)";

// Runs an action and waits until the hardware library has logged a call since.
template <class Action>
void ExpectCall(const Installation& installation, std::string_view call, Action action)
{
    const std::filesystem::path log = installation.RigFile().parent_path() / "calls.log";
    const std::size_t before = ContentsOf(log).size();
    action();
    WaitUntil(call, [&] { return ContentsOf(log).find(call, before) != std::string::npos; });
}

// Runs an action and waits until the side panel looks different.
template <class Action>
void ExpectRedraw(const FrontPanel& panel, std::string_view what, Action action)
{
    const Rect items = FrontPanel::ItemArea(0).Union(FrontPanel::ItemArea(kPanelItemCount - 1));
    const Picture before(panel.Main());
    action();
    WaitUntil(what, [&] { return Picture(panel.Main()).Differs(before, items); });
    Settle(panel.Main());
}

// Begins and ends on the first sub-page of UTILITY.
void VisitEveryPage(const FrontPanel& panel, std::string_view language, bool demo)
{
    const auto visit = [&](std::string_view name, const std::function<void()>& action) {
        ExpectRedraw(panel, name, action);
        SaveScreenshot(Format("%s-%s", language, name), panel.Main());
    };
    using enum PanelPage;
    visit("trigger", [&] { panel.ShowPage(Trigger); });
    visit("display1", [&] { panel.ShowPage(Display); });
    visit("display2", [&] { panel.Choose(0, 1, 3); });
    visit("display3", [&] { panel.Choose(0, 2, 3); });
    panel.Choose(0, 0, 3);
    visit("cursor", [&] { panel.ShowPage(Cursor); });
    visit("measure", [&] { panel.ShowPage(Measure); });
    visit("save", [&] { panel.ShowPage(SaveRecall); });
    visit("acquire", [&] { panel.ShowPage(Acquire); });
    if (demo)
        visit("demo", [&] { panel.ShowPage(Demo); });
    panel.ShowPage(Utility);
    visit("utility2", [&] { panel.ClickItem(9); });
    visit("utility1", [&] { panel.ClickItem(9); });
}

TEST(Panel, ShowsEveryPageInEveryLanguage)
{
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Utility);
    for (int row = 0; row < std::ssize(kLanguages); ++row)
    {
        panel.Choose(0, row, std::ssize(kLanguages));
        EXPECT_EQ(panel.Main().Text(), woSys::LoadText(TextId::WindowTitle, kLanguages[row]));
        VisitEveryPage(panel, Format("%d", kLanguages[row]), true);
    }
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(Panel, ChoicesReachTwoStackedUnits)
{
    const Installation installation;
    installation.WriteRig(kTwoUnits);
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Utility);
    VisitEveryPage(panel, "units", false);

    panel.ShowPage(PanelPage::Trigger);
    ExpectCall(installation, "source=0x10090 type=0", [&] { panel.Choose(3, 2, 5); });
    ExpectCall(installation, "type=3 mode=0", [&] { panel.Choose(0, 3, 21); });
    ExpectRedraw(panel, "the runt's polarity", [&] {
        panel.ClickItem(5);
        SaveScreenshot("pictures");
        panel.ClickRow(1, 3);
    });
    ExpectCall(installation, "length=100000", [&] { panel.Choose(2, 2, 8); });

    panel.ShowPage(PanelPage::Display);
    ExpectCall(installation, "KivRelay(0, 16, 0)", [&] { panel.Choose(2, 1, 3); });
    ExpectCall(installation, "KivRelay(0, 8, 2)", [&] { panel.Choose(8, 2, 3); });

    ExpectCall(installation, "KivSetting(4, 0, 25000000)", [&] { panel.ClickButton(Command::TimeDivKnob); });
    ExpectCall(installation, "KivForceTrig()", [&] { panel.ClickButton(Command::ForceTrigger); });

    panel.ShowPage(PanelPage::Acquire);
    ExpectCall(installation, "KivSetting(116, 12)", [&] { panel.Choose(4, 1, 5); });
    ExpectCall(installation, "KivSetting(112, 1)", [&] { panel.Choose(9, 1, 2); });
    ExpectCall(installation, "KivFlyMode(0, 1)", [&] { panel.ClickItem(5); });
    ExpectCall(installation, "length=100000", [&] { panel.ClickItem(5); });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(Panel, ChoicesInDemoModeReachTheLibrary)
{
    const Installation installation;
    installation.WriteRig("[rig]\nlog = calls.log\n"); // no units: the library runs its demo generators
    Program kiv(installation);
    const FrontPanel panel(kiv);

    panel.ShowPage(PanelPage::Trigger);
    ExpectCall(installation, "type=0 mode=1", [&] { panel.Choose(1, 1, 3); });
    ExpectCall(installation, "type=1 mode=1", [&] { panel.Choose(0, 1, 3); });

    // Either generator's change sends both blocks, the second one last.
    panel.ShowPage(PanelPage::Demo);
    ExpectCall(installation, "KivSetting(0, 1, ...)", [&] { panel.ClickItem(0); });
    ExpectCall(installation, "KivSetting(0, 1, ...)", [&] { panel.ClickItem(9, MouseButton::Right); });
    SaveScreenshot("demo", panel.Main());
    EXPECT_EQ(kiv.Close(), 0);
}

// Each item that asks the user something, on the page and sub-page where it sits. Cancelled, every one leaves the
// program as it was, so that the next one starts from the same state.
TEST(Panel, EveryItemThatAsksOpensItsOwnDialog)
{
    struct Pick
    {
        int row;
        int rowCount;
    };
    using enum PanelPage;
    const struct
    {
        PanelPage page;
        int subPage;
        int item;
        std::optional<Pick> pick;
        std::string_view title; ///< of the dialog, or the text of a message box
    } cases[] = {
        {Trigger, 0, 7, Pick{2, 3}, "Delay Trigger Settings"},
        {Trigger, 0, 8, Pick{2, 3}, "Holdoff Settings"},
        {Display, 0, 5, {}, "Offset Settings"},
        {Display, 0, 7, Pick{3, 5}, "Voltage Probe"},
        {Display, 0, 7, Pick{4, 5}, "Current Probe Settings"},
        {Display, 1, 8, {}, "Decode Settings"},
        {SaveRecall, 0, 0, {}, "Save/Recall"},
        {Utility, 0, 1, {}, "Are you sure(Y/N)?"},
        {Utility, 0, 3, {}, "Data Logger Selection"},
        {Utility, 0, 6, {}, "TCP/IP Settings"},
        {Utility, 0, 8, {}, "Trigger Launch Settings"},
        {Utility, 1, 0, {}, "Product Infomation"},
        {Utility, 1, 1, {}, "No reference waveform."},
        {Utility, 1, 2, {}, "Hot-Key Settings"},
        {Utility, 1, 8, {}, "Customize Configuration"},
    };

    const Installation installation;
    installation.WriteRig(kTwoUnits);
    Program kiv(installation);
    const FrontPanel panel(kiv);
    for (const auto& [page, subPage, item, pick, title] : cases)
    {
        SCOPED_TRACE(title);
        panel.ShowPage(page);
        if (page == Display)
            panel.Choose(0, subPage, 3);
        else if (page == Utility && subPage != 0)
            panel.ClickItem(9);

        if (pick)
            panel.Choose(item, pick->row, pick->rowCount);
        else
            panel.ClickItem(item);
        if (title.ends_with('.') || title.ends_with('?'))
        {
            kiv.AnswerMessage(title, title.ends_with('?') ? IDNO : IDOK);
        }
        else
        {
            const win::WindowRef dialog = kiv.WaitForWindow(title);
            SaveScreenshot(Format("asks-%d-%d-%d-%d", page, subPage, item, pick ? pick->row : 0), dialog);
            dialog.Post(WM_CLOSE); // as the title bar's close box does
            WaitUntilGone(dialog);
        }
        if (page == Utility && subPage != 0)
            panel.ClickItem(9);
    }
    panel.ShowPage(Display);
    panel.Choose(0, 0, 3);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(Panel, ALongListStaysOnTheScreenAndClosesOnlyWhenTold)
{
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Measure);

    panel.ClickItem(0);
    const win::WindowRef list = panel.List();
    EXPECT_TRUE(win::WorkAreaNear(list.ScreenRect()).Contains(list.ScreenRect()));
    PressKey(VK_RETURN);
    Settle(list);
    SaveScreenshot("measurements");
    ASSERT_TRUE(list.Exists());
    PressKey(VK_ESCAPE);
    WaitUntilGone(list);

    panel.ClickItem(0);
    const win::WindowRef again = panel.List();
    Click(again, {-40, 200});
    WaitUntilGone(again);

    ExpectRedraw(panel, "the last measurement", [&] { panel.Choose(0, 25, 26); });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(Panel, TheScrollBarSetsTheEventCount)
{
    constexpr int kScrollBarId = 1221;
    const Installation installation;
    installation.WriteRig(kTwoUnits);
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.Choose(0, 10, 21);
    panel.ClickItem(6);

    const win::ScrollBar bar(VisibleControl(panel.Main(), kScrollBarId));
    const Rect track = bar.ClientRect();
    ExpectRedraw(panel, "a page step", [&] { Click(bar, track.Centre()); });
    SaveScreenshot("shown", panel.Main());
    EXPECT_GE(bar.Position(), 11);
    EXPECT_EQ(bar.Position() % 10, 1);

    panel.ShowPage(PanelPage::Cursor);
    WaitUntil("the scroll bar to go", [&] { return !bar.IsVisible(); });
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
