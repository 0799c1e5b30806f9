#include "base/text.h"
#include "panel/dialogs/settings_ids.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"

namespace kiv::test
{
namespace
{

class SettingsDialogs : public testing::Test
{
protected:
    void Start(std::string_view rig = {})
    {
        if (!rig.empty())
            installation.UseShippedRig(rig);
        kiv.emplace(installation);
        panel.emplace(*kiv);
    }

    win::WindowRef Open(int item, std::string_view title) const
    {
        panel->ClickItem(item);
        return Look(title);
    }

    // For an item that first offers On, Off and "Setting...".
    win::WindowRef OpenSetting(int item, std::string_view title) const
    {
        panel->Choose(item, 2, 3);
        return Look(title);
    }

    win::WindowRef Look(std::string_view title) const
    {
        const auto dialog = kiv->WaitForWindow(title);
        SaveScreenshot(ReplaceAll(title, " ", "-"), dialog);
        return dialog;
    }

    static void Close(win::WindowRef dialog, int button = IDOK) { CloseWithButton(dialog, button); }

    static std::string Shown(win::WindowRef dialog, int edit = IDC_VALUE, int unit = IDC_UNIT)
    {
        return dialog.Item(edit).Text() + " " + dialog.Item(unit).Text();
    }

    Installation installation;
    std::optional<Program> kiv;
    std::optional<FrontPanel> panel;
};

TEST_F(SettingsDialogs, KeepTheTriggerTimesWithinTheirRanges)
{
    Start("on-board.ini");
    auto dialog = OpenSetting(8, "Holdoff Settings");
    Click(dialog.Item(IDC_ENABLE_HOLD_OFF));
    Click(dialog.Item(IDC_UNIT));
    ReplaceText(dialog.Item(IDC_VALUE), "20");
    Click(dialog.Item(IDOK));
    kiv->AnswerMessage("The value is over range.");
    ReplaceText(dialog.Item(IDC_VALUE), "0.0105");
    Close(dialog);
    dialog = OpenSetting(8, "Holdoff Settings");
    EXPECT_EQ(Shown(dialog), "10.5 ms");
    Close(dialog, IDCANCEL);

    dialog = OpenSetting(7, "Delay Trigger Settings");
    Click(dialog.Item(IDC_ENABLE_DELAY));
    ReplaceText(dialog.Item(IDC_VALUE), "1501");
    PressKey(VK_UP);
    Close(dialog);
    dialog = OpenSetting(7, "Delay Trigger Settings");
    EXPECT_EQ(Shown(dialog), "1.502 us");
    Close(dialog, IDCANCEL);

    panel->Choose(0, 2, 21);
    dialog = Open(6, "Pulse Width Settings");
    ReplaceText(dialog.Item(IDC_VALUE), "250");
    PressKey(VK_RETURN);
    WaitUntilGone(dialog);
    EXPECT_EQ(Shown(Open(6, "Pulse Width Settings")), "250 ns");
}

TEST_F(SettingsDialogs, LimitATypedOffsetAndShowTheProduct)
{
    Start("on-board.ini");
    panel->ShowPage(PanelPage::Display);
    auto dialog = Open(5, "Offset Settings");
    Click(dialog.Item(IDC_UNIT));
    ReplaceText(dialog.Item(IDC_OFFSET), "-99999999999");
    Close(dialog);
    dialog = Open(5, "Offset Settings");
    EXPECT_EQ(Shown(dialog, IDC_OFFSET), "-150 V");
    Close(dialog, IDCANCEL);

    panel->ShowPage(PanelPage::Utility);
    Close(Open(8, "Trigger Launch Settings"), IDCANCEL);
    panel->ClickItem(9);
    EXPECT_EQ(Open(0, "Product Infomation").Item(IDC_SOFTWARE_VERSION).Text(), "Ver 1.4.1.48 (Kiv.EXE)");
}

TEST_F(SettingsDialogs, StoreALabelAndAColourChosenInTheOptionsTree)
{
    Start();
    panel->ShowPage(PanelPage::Utility);
    panel->ClickItem(9);
    const auto dialog = Open(8, "Customize Configuration");
    const auto tree = dialog.Item(IDC_OPTION_TREE);
    const auto line = [height = static_cast<int>(tree.Send(TVM_GETITEMHEIGHT))](int row) {
        return Point{70, row * height + height / 2};
    };

    DoubleClick(tree, line(6)); // opens "Label Name"
    Click(tree, line(8));
    const auto label = Look("Input Label Name");
    ReplaceText(label.Item(IDC_VALUE), "Clock");
    Close(label);

    Click(dialog.Item(IDC_EXPAND_OPTIONS));
    DoubleClick(tree, line(4)); // "Channel 1 Color"
    const auto red = WaitFor("the colour picker", [&] { return kiv->Windows().front().Item(1156); });
    SaveScreenshot("expanded", dialog);
    Click(red);
    Close(dialog);

    WaitUntil("a red trace", [&] { return Picture(panel->Main()).Count(Rgb(255, 0, 0), {60, 100, 540, 170}) > 100; });
    EXPECT_EQ(kiv->Close(), 0);
    std::string stored;
    for (const auto& file : std::filesystem::recursive_directory_iterator(installation.SettingsFolder()))
        stored += ContentsOf(file);
    EXPECT_TRUE(Contains(stored, "43 6C 6F 63 6B 00"));
}

TEST_F(SettingsDialogs, IdentifyAPalSignal)
{
    Start("video.ini");
    panel->Choose(0, 1, 3); // Edge, Video, Width
    const auto dialog = Open(6, "Video Scan Line Settings");
    Click(dialog.Item(IDC_IDENTIFY));
    WaitUntil("the standard",
              [&] { return dialog.Item(IDC_VIDEO_TYPE).Text() == "PAL625/SECAM" && dialog.IsEnabled(); });
    Settle(dialog);
    EXPECT_NEAR(std::stod(dialog.Item(IDC_VALUE).Text()), 15625, 1);
    Close(Look("Video Scan Line Settings"));
    EXPECT_EQ(kiv->Close(), 0);
}

} // namespace
} // namespace kiv::test
