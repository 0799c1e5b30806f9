#include "files/save_load_ids.h"
#include "instrument/channel_settings.h"
#include "instrument/file_key.h"
#include "instrument/file_state.h"
#include "instrument/settings.h"
#include "panel/core/panel_items.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

namespace kiv::test
{
namespace
{

constexpr Rect kGrid{70, 70, 520, 460}; // without the markers at its edges
constexpr Colour kFirstTrace = Rgb(255, 255, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kFourthTrace = Rgb(255, 0, 255);
constexpr int kSetupActionItem = static_cast<int>(SaveRecallItem::SetupAction);
constexpr int kFirstSetupItem = static_cast<int>(SaveRecallItem::Setup1);

// The value of a record of a settings file, or of a line of a setup file.
std::string ValueOf(const std::string& text, std::string_view start)
{
    const std::size_t at = text.find(start);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + start.size();
    return text.substr(from, text.find(';', from) - from);
}

// Answers the Open or Save As dialog that the command brings up.
void RunFileCommand(const Program& kiv, win::WindowRef main, Command command, const std::filesystem::path& file,
                    std::string_view title)
{
    main.Post(WM_COMMAND, static_cast<WPARAM>(command));
    kiv.AnswerFileDialog(title, file);
    WaitUntilGone(kiv.WindowTitled(title));
}

std::filesystem::path Samples()
{
    return ProjectFolder() / "tests" / "fuzz" / "corpus";
}

TEST(SaveRecall, ASetupSavedInAFileAndASlotComesBack)
{
    const Installation installation;
    const std::filesystem::path first = installation.DocumentsFolder() / "first.set";
    const std::filesystem::path unitSettings = installation.SettingsFolder() / "Environment" / "Demo.ybr";
    std::string liveTimeDiv;
    {
        Program kiv(installation);
        const FrontPanel panel(kiv);
        RunFileCommand(kiv, panel.Main(), Command::ExportCurrentSetup, first, "Save As");
        WaitUntil("the setup file", [&] { return ContentsOf(first).ends_with("====\r\n"); });
        const std::string text = ContentsOf(first);
        EXPECT_TRUE(text.starts_with("Zorva Technology Inc. SETUP V1.03;\r\nSetupNumber=-1;\r\n"));
        liveTimeDiv = ValueOf(text, "TimeDiv=");
        ASSERT_FALSE(liveTimeDiv.empty());

        panel.ShowPage(PanelPage::SaveRecall);
        panel.ClickItem(kFirstSetupItem); // saves into slot 1
        const std::filesystem::path slot = installation.SettingsFolder() / "Environment" / "Setup0.ybr";
        WaitUntil("the slot", [&] { return ValueOf(ContentsOf(slot), "[i64TimeDiv]\r\n") == liveTimeDiv; });

        // Another time base from an older file, which stored a tenth of it.
        const std::filesystem::path older = installation.DocumentsFolder() / "older.set";
        std::ofstream(older, std::ios::binary) << ContentsOf(Samples() / "setup_file" / "v102.set");
        RunFileCommand(kiv, panel.Main(), Command::ImportCurrentSetup, older, "Open");
        SaveScreenshot("older-setup", panel.Main());
        EXPECT_EQ(kiv.Close(), 0);
    }
    EXPECT_EQ(ValueOf(ContentsOf(unitSettings), "[i64TimeDiv]\r\n"), "5000000");

    const auto pageShownAtExit = [&] {
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(kEnvironmentKey);
        return static_cast<PanelPage>(key.QueryDWORDValue("iFlowFunc", -1));
    };
    {
        Program kiv(installation);
        const FrontPanel panel(kiv);
        panel.ShowPage(PanelPage::SaveRecall);
        panel.ClickItem(kSetupActionItem); // from Save to Recall
        panel.ClickItem(kFirstSetupItem);
        SaveScreenshot("recalled-setup", panel.Main());
        EXPECT_EQ(kiv.Close(), 0);
    }
    EXPECT_EQ(ValueOf(ContentsOf(unitSettings), "[i64TimeDiv]\r\n"), liveTimeDiv);
    EXPECT_EQ(pageShownAtExit(), PanelPage::SaveRecall);

    // The same slot by its key: applying a setup shows the TRIGGER page.
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Cursor);
    const Rect items = FrontPanel::ItemArea(0).Union(FrontPanel::ItemArea(kPanelItemCount - 1));
    const Picture before(panel.Main());
    PressKey(VK_F2);
    WaitUntil("another page", [&] { return Picture(panel.Main()).Differs(before, items); });
    Settle(panel.Main());
    EXPECT_EQ(kiv.Close(), 0);
    EXPECT_EQ(pageShownAtExit(), PanelPage::Trigger);
}

// A slot of a setup key, and the undo slot, hold the page that was shown when they were saved, and bring it back.
TEST(SaveRecall, ASetupOfAKeyOrOfTheUndoSlotBringsBackItsOwnPage)
{
    const Installation installation;
    const auto storeSlot = [&](int slot, PanelPage page) {
        CWoFileKey key(installation.DocumentsFolder());
        ASSERT_NE(key.Create(SetupSlotKey(slot)), KeyState::Unusable);
        key.SetDWORDValue("Time", 1'591'020'309);
        key.SetDWORDValue("iFlowFunc", static_cast<std::int32_t>(page));
        ASSERT_TRUE(key.Close());
    };
    storeSlot(4, PanelPage::Cursor);
    storeSlot(kUndoSetupSlot, PanelPage::Acquire);
    const auto pageAfter = [&](const std::function<void(win::WindowRef main)>& recall) {
        Program kiv(installation);
        const FrontPanel panel(kiv);
        panel.ShowPage(PanelPage::Display);
        const Rect items = FrontPanel::ItemArea(0).Union(FrontPanel::ItemArea(kPanelItemCount - 1));
        const Picture before(panel.Main());
        recall(panel.Main());
        WaitUntil("another page", [&] { return Picture(panel.Main()).Differs(before, items); });
        Settle(panel.Main());
        EXPECT_EQ(kiv.Close(), 0);
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(kEnvironmentKey);
        return static_cast<PanelPage>(key.QueryDWORDValue("iFlowFunc", -1));
    };
    EXPECT_EQ(pageAfter([](win::WindowRef main) {
                  main.Post(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(Command::SetupKey), '1'));
              }),
              PanelPage::Cursor);
    EXPECT_EQ(pageAfter([](win::WindowRef) { PressKey('Z', {VK_CONTROL}); }), PanelPage::Acquire);
}

TEST(SaveRecall, ASetupNamedOnTheCommandLineIsAppliedAtStart)
{
    const Installation installation;
    const std::filesystem::path setup = installation.DocumentsFolder() / "start.set";
    std::ofstream(setup, std::ios::binary) << ContentsOf(Samples() / "setup_file" / "v102.set");
    Program kiv(installation, "/SETUP \"" + setup.string() + "\"");
    SaveScreenshot("started", FrontPanel(kiv).Main());
    EXPECT_EQ(kiv.Close(), 0);
    const std::string unit = ContentsOf(installation.SettingsFolder() / "Environment" / "Demo.ybr");
    EXPECT_EQ(ValueOf(unit, "[i64TimeDiv]\r\n"), "5000000"); // a tenth in that version
}

// A slot's block that follows the current setup in a file begins from that setup once it is applied.
TEST(SaveRecall, ASetupFileStoresItsSlotFromTheCurrentSetupBeforeIt)
{
    const Installation installation;
    const std::filesystem::path file = installation.DocumentsFolder() / "slots.set";
    std::ofstream(file, std::ios::binary) << "Zorva Technology Inc. SETUP V1.03;\r\nSetupNumber=-1;\r\n"
                                             "TimeDiv=1000000;\r\nCurCh=1;\r\nGnd=12000, 20000;\r\n"
                                             "VoltDiv=500, 8000;\r\nProbe=10, 1;\r\nSetupNumber=2;\r\n"
                                             "Time=1591020309;\r\n";
    const std::filesystem::path slotFile = installation.SettingsFolder() / "Environment" / "Setup2.ybr";
    {
        Program kiv(installation);
        const FrontPanel panel(kiv);
        RunFileCommand(kiv, panel.Main(), Command::ImportAllSetups, file, "Open");
        WaitUntil("the slot", [&] { return ValueOf(ContentsOf(slotFile), "[Time]\r\n") == "1591020309"; });
        SaveScreenshot("imported-setups", panel.Main());
        EXPECT_EQ(kiv.Close(), 0);
    }
    // 20000 is off the screen, so the second channel keeps its first ground; 8000 is eight times the 1 V code.
    CWoFileKey key(installation.DocumentsFolder());
    ASSERT_NE(key.Create(SetupSlotKey(2)), KeyState::Unusable);
    EXPECT_EQ(key.QueryQWORDValue("i64TimeDiv", 0), 1'000'000);
    EXPECT_EQ(key.QueryDWORDValue("iCurCh", -1), 1);
    const auto firstTwo = [&](std::string_view name) {
        PerChannel<std::int32_t> values{};
        EXPECT_TRUE(key.QueryRecord(name, values)) << name;
        return std::pair(values[0], values[1]);
    };
    EXPECT_EQ(firstTwo("iVoltDiv"), std::pair(500, 1000));
    EXPECT_EQ(firstTwo("iGnd"), std::pair(12000, ChannelSettings{}.iGnd[1]));
    EXPECT_EQ(firstTwo("iProbe"), std::pair(10, 1));
}

TEST(SaveRecall, AWaveformSavedFromTheDialogIsDrawnAsAReference)
{
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::SaveRecall);
    panel.ClickItem(0);
    const auto dialog = kiv.WaitForWindow("Save/Recall");
    const auto list = dialog.Item(IDC_FILE_LIST);
    EXPECT_EQ(list.Send(LB_GETCOUNT), 0);
    EXPECT_EQ(dialog.Item(IDC_CLEAR_REF1).Text(), "Empty\nRef 1");
    EXPECT_FALSE(dialog.Item(IDC_CLEAR_REF1).IsEnabled());

    Click(dialog.Item(IDC_SAVE));
    WaitUntil("the saved waveform", [&] { return list.Send(LB_GETCOUNT) == 1; });
    list.Send(LB_SETSEL, TRUE, 0);
    Click(dialog.Item(IDC_LOAD_REF2));
    WaitUntil("the loaded slot", [&] { return dialog.Item(IDC_CLEAR_REF2).IsEnabled(); });
    EXPECT_NE(dialog.Item(IDC_CLEAR_REF2).Text().find('/'), std::string::npos);
    SaveScreenshot("dialog", dialog);

    CloseWithButton(dialog, IDOK);
    // The capture, stopped for the save, runs again; the active reference is drawn in white across the grid.
    const Picture closed(panel.Main());
    WaitUntil("new frames", [&] { return Picture(panel.Main()).Differs(closed, kGrid); });
    WaitUntil("the reference", [&] { return Picture(panel.Main()).BoundsOf(kWhite, kGrid).Width() > 400; });
    SaveScreenshot("reference", panel.Main());
    EXPECT_EQ(kiv.Close(), 0);
}

// The sample frame of one unit, as a frame of two whose second unit repeats the first.
std::string TwoUnitsOf(std::string frame)
{
    constexpr std::size_t kSamplesAt = 2912;
    const std::int32_t units = 2;
    std::memcpy(frame.data() + 32, &units, sizeof units);
    return frame + frame.substr(kSamplesAt);
}

TEST(SaveRecall, ASavedFrameIsReviewedUntilRunBringsTheUnitsBack)
{
    const Installation installation;
    const std::filesystem::path frame = installation.DocumentsFolder() / "sine.kiv";
    const std::filesystem::path wider = installation.DocumentsFolder() / "two units.kiv";
    std::ofstream(frame, std::ios::binary) << ContentsOf(Samples() / "kiv_file" / "sine.kiv");
    std::ofstream(wider, std::ios::binary) << TwoUnitsOf(ContentsOf(frame));
    Program kiv(installation);
    const FrontPanel panel(kiv);
    RunFileCommand(kiv, panel.Main(), Command::ImportKiv, frame, "Open");
    WaitUntil("the frame", [&] { return Picture(panel.Main()).BoundsOf(kFirstTrace, kGrid).Width() > 400; });
    SaveScreenshot("review", panel.Main());

    // The demo instrument has one unit; the file's second one shows as channels 3 and 4, drawn over channels 1 and 2.
    RunFileCommand(kiv, panel.Main(), Command::ImportKiv, wider, "Open");
    WaitUntil("the fourth channel", [&] { return Picture(panel.Main()).BoundsOf(kFourthTrace, kGrid).Width() > 400; });
    SaveScreenshot("two-units", panel.Main());

    panel.ClickButton(Command::RunStop);
    WaitUntil("the live frames", [&] { return Picture(panel.Main()).BoundsOf(kFourthTrace, kGrid).IsEmpty(); });
    WaitUntil("the live trace", [&] { return Picture(panel.Main()).BoundsOf(kFirstTrace, kGrid).Width() > 400; });
    SaveScreenshot("live-again", panel.Main());
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
