#include "base/local_time.h"
#include "instrument/view_geometry.h"
#include "panel/core/dialogs/hot_key_rows.h"
#include "panel/core/keys.h"
#include "unit/support/folders.h"
#include "unit/support/panel_bench.h"

#include <fstream>
#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kF12 = 0x7B;
constexpr unsigned kCommandMessage = 0x111;

class FakeKeyWindow : public KeyWindow
{
public:
    std::filesystem::path folder;
    std::vector<std::string> calls;

private:
    std::filesystem::path ProgramFolder() const override { return folder; }
    void OpenHelp(const std::filesystem::path& file) override { calls.push_back("help " + file.filename().string()); }
    void SetTopMost(bool topMost) override { calls.push_back(topMost ? "topmost" : "ordinary"); }
    void ClickAt(Point point) override { calls.push_back(Format("click %d %d", point.x, point.y)); }
    void AskSetupKey() override { calls.push_back("setup key"); }
    void ShowAwgCalibration() override { calls.push_back("awg calibration"); }
};

struct KeyBench : PanelBench
{
    explicit KeyBench(ModelCode model = kSoftwareCal) : PanelBench(model) {}

    bool Release(int key, std::int32_t modifiers = 0, bool rightCtrl = false)
    {
        return keys.OnHotKeyAction({.key = key, .modifiers = modifiers, .rightCtrl = rightCtrl});
    }

    FakeKeyWindow window;
    KeyInput keys{controls, window};
};

TEST(Keys, LeftAndRightMoveTheViewWithinTheCountedRecord)
{
    const struct
    {
        ModelCode model;
        int length;
        std::int64_t lowest; // in sample periods
        std::int64_t highest;
    } cases[] = {
        {kSoftwareCal, 10'240, -(10'240 - 240) / 2, (10'240 - 240) / 2},
        {kSoftwareCal, 524'288, -(524'288 - 12'288) / 16 * 15, (524'288 - 12'288) / 16},
        {ModelCode::Software2M, 524'288, -(524'288 - 12'288) / 2, (524'288 - 12'288) / 2},
    };
    for (const auto& [model, length, lowest, highest] : cases)
    {
        KeyBench bench(model);
        bench.SetFrame(length, 100'000'000);
        const std::int64_t period = bench.timeBase.m_i64SamplePeriod;
        for (int press = 0; press < 3; ++press)
            bench.keys.OnKeyNavigate({.key = kLeft});
        EXPECT_EQ(bench.view.m_i64HorzPos, 3 * period);
        bench.view.m_i64HorzPos = 0;
        for (int press = 0; press < 2000; ++press)
            bench.keys.OnKeyNavigate({.key = kLeft, .modifiers = kHotKeyShift});
        EXPECT_EQ(bench.view.m_i64HorzPos, highest * period) << length;
        for (int press = 0; press < 4000; ++press)
            bench.keys.OnKeyNavigate({.key = kRight, .modifiers = kHotKeyShift});
        EXPECT_EQ(bench.view.m_i64HorzPos, lowest * period) << length;
    }
}

TEST(Keys, UpAndDownTrimTheOffsetConverterOnlyInEngineeringMode)
{
    KeyBench bench;
    bench.keys.OnKeyNavigate({.key = kUp});
    EXPECT_TRUE(bench.hardware.thresholds.empty());

    bench.Release(kF12, kHotKeyCtrl, true);
    ASSERT_TRUE(bench.engineering.m_fEngineering);
    bench.channels.iCurCh = 1;
    bench.engineering.g_iDacWork[1] = 4090;
    bench.keys.OnKeyNavigate({.key = kUp, .modifiers = kHotKeyShift});
    bench.keys.OnKeyNavigate({.key = kDown});
    EXPECT_EQ(bench.engineering.g_iDacWork[1], 4094);
    EXPECT_THAT(bench.hardware.thresholds, ElementsAre(std::array{0, 2, 1, 4095}, std::array{0, 2, 1, 4094}));
    EXPECT_EQ(bench.shell.Log().timers.count(TIMER_TEMPERATURE), 1U);
    bench.engineering.m_dEngMonitor.Set({1.5, -1.5, 0.25, 0});
    bench.run.m_iFrameCount = 7;
    const std::int64_t started = SecondsNow();
    bench.run.m_tCaptureStart = started;
    bench.keys.OnTemperatureTimer();
    EXPECT_THAT(bench.display.temperatureText, testing::StartsWith("1 X1=1.50 N1=-1.50 X2=0.25 N2=0.00 "));
    EXPECT_THAT(bench.display.temperatureText, testing::EndsWith("\u00B0C"));
    if (SecondsNow() == started) // no second has passed, so there is no rate yet
    {
        EXPECT_THAT(bench.display.temperatureText, testing::HasSubstr(" 0.00  "));
    }

    bench.Release(kF12, kHotKeyCtrl, true);
    EXPECT_FALSE(bench.engineering.m_fEngineering);
    EXPECT_EQ(bench.shell.Log().timers.count(TIMER_TEMPERATURE), 0U);
}

TEST(Keys, AHotKeyNeedsItsExactModifiersAndTheLowestEntryWins)
{
    KeyBench bench;
    EXPECT_FALSE(bench.Release('T', kHotKeyShift));
    EXPECT_TRUE(bench.Release('T', kHotKeyCtrl));
    EXPECT_THAT(bench.window.calls, ElementsAre("topmost"));
    bench.Release('T', kHotKeyCtrl);
    EXPECT_THAT(bench.window.calls, ElementsAre("topmost", "ordinary"));

    bench.hotKeys.iKeyValue[static_cast<int>(HotKeyAction::TriggerPage) + 2] = 'T'; // Cursor, no modifier
    bench.hotKeys.iKeyState[static_cast<int>(HotKeyAction::TriggerPage) + 2] = 0;
    bench.Release('T');
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Cursor); // entry 34 comes before "Move To Trig Pos." (49)

    // The hardware button alone never matches a key, and the engineering keys need the mode.
    EXPECT_FALSE(bench.Release(0));
    EXPECT_FALSE(bench.Release('X', kHotKeyCtrl));
    bench.engineering.m_fEngineering = true;
    EXPECT_TRUE(bench.Release('X', kHotKeyCtrl));
    EXPECT_TRUE(bench.engineering.g_fEtsHopping);
}

TEST(Keys, ActionsPostTheButtonsCommandsAndTheExports)
{
    const std::pair<HotKeyAction, ShellMessage> cases[] = {
        {HotKeyAction::RunStop, {kCommandMessage, 0x101 << 16 | 2008}},
        {HotKeyAction::AutoSet, {kCommandMessage, 0x101 << 16 | 2009}},
        {HotKeyAction::SetTo50Percent, {kCommandMessage, 0x101 << 16 | 2011}},
        {HotKeyAction::ForceTrigger, {kCommandMessage, 0x101 << 16 | 2010}},
        {HotKeyAction::ExportToWord, {UM_WORD_REPORT}},
        {HotKeyAction::ExportToExcel, {UM_EXCEL_REPORT}},
        {HotKeyAction::ExportToText, {UM_EXPORT, 0, 2725}},
        {HotKeyAction::ExportToBitmap, {UM_EXPORT, 0, 2733}},
    };
    for (const auto& [action, message] : cases)
    {
        KeyBench bench;
        bench.hotKeys.iKeyValue[static_cast<int>(action)] = 'K';
        bench.hotKeys.iKeyState[static_cast<int>(action)] = kHotKeyAlt;
        EXPECT_TRUE(bench.Release('K', kHotKeyAlt));
        EXPECT_THAT(bench.shell.Log().messages, ElementsAre(message)) << HotKeyActionName(static_cast<int>(action));
    }
}

TEST(Keys, SetupKeysRunTheirSlotAndLeaveTheSetupModeAsItWas)
{
    KeyBench bench;
    bench.panel.iSetupType = SetupType::Delete;
    bench.files.m_i64SetupTime[1] = 1;
    bench.Release(0x72); // F3: Load Setup 2
    EXPECT_THAT(bench.host.calls, ElementsAre("RecallSetup 1"));
    EXPECT_EQ(bench.panel.iSetupType, SetupType::Delete);

    bench.hotKeys.iKeyValue[static_cast<int>(HotKeyAction::SaveSetupExtension)] = 'S';
    bench.Release('S');
    EXPECT_EQ(bench.files.m_iSetupKeyMode, SetupKeyMode::Save);
    bench.hotKeys.iKeyValue[static_cast<int>(HotKeyAction::Channel1) + 1] = '3';
    bench.layout.channelButtons[1] = {700, 100, 740, 130};
    bench.Release('3');
    EXPECT_THAT(bench.window.calls, ElementsAre("setup key", "click 700 100"));
}

// Applying a setup makes the TRIGGER page current. The panel's own item then shows SAVE/RECALL again; a key does not.
TEST(Keys, ARecallByKeyEndsOnTheTriggerPageAndOneByThePanelOnItsOwnPage)
{
    KeyBench bench;
    bench.host.onRecall = [&](int) { bench.controls.BuildPanelPage(PanelPage::Trigger); };
    bench.files.m_i64SetupTime[0] = 1;
    bench.controls.BuildPanelPage(PanelPage::Display);
    bench.Release(0x71); // F2: Load Setup 1
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Trigger);

    bench.panel.iSetupType = SetupType::Recall;
    bench.Click(PanelPage::SaveRecall, static_cast<int>(SaveRecallItem::Setup1));
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::SaveRecall);
    EXPECT_THAT(bench.host.calls, ElementsAre("RecallSetup 0", "RecallSetup 0"));
}

TEST(Keys, EscLeavesTheLoggerOnTheSamePage)
{
    KeyBench bench;
    bench.controls.BuildPanelPage(PanelPage::Cursor);
    bench.keys.OnKeyNavigate({.key = 0x1B});
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Cursor);
    bench.logger.m_fLoggerMode = true;
    bench.keys.OnKeyNavigate({.key = 0x1B});
    EXPECT_FALSE(bench.logger.m_fLoggerMode);
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Cursor);
}

TEST(Keys, ClearingAllSetupsAsksAndThenDeletesEveryExtensionSlot)
{
    KeyBench bench;
    const int action = static_cast<int>(HotKeyAction::ClearSetupExtension);
    bench.hotKeys.iKeyValue[action] = 'K';
    bench.files.m_i64SetupTime.fill(1);
    bench.shell.Answer(BoxAnswer::No);
    bench.Release('K');
    EXPECT_TRUE(bench.host.calls.empty());
    EXPECT_THAT(bench.shell.Log().captions, ElementsAre("KIV"));

    bench.shell.Answer(BoxAnswer::Yes);
    bench.Release('K');
    ASSERT_EQ(bench.host.calls.size(), 36U);
    EXPECT_EQ(bench.host.calls.front(), "DeleteSetupSlot 4");
    EXPECT_EQ(bench.host.calls.back(), "DeleteSetupSlot 39"); // the undo slot too
    EXPECT_EQ(bench.files.m_i64SetupTime[3], 1);
    EXPECT_EQ(bench.files.m_i64SetupTime[39], 0);
}

TEST(Keys, DecodingFollowsTheBusOfTheTriggerType)
{
    const std::pair<TriggerType, Bus> cases[] = {
        {TriggerType::Edge, Bus::I2c}, {TriggerType::Can, Bus::Can},   {TriggerType::Usb, Bus::Usb},
        {TriggerType::Spi, Bus::Spi},  {TriggerType::Video, Bus::I2c},
    };
    for (const auto& [type, bus] : cases)
    {
        KeyBench bench;
        bench.KvTrig.type = type;
        bench.Release('D');
        EXPECT_EQ(bench.decode.iCurDecode[0], bus);
        bench.Release('D');
        EXPECT_EQ(bench.decode.iCurDecode[0], Bus::None);
    }
}

TEST(Keys, MovingToACursorNeedsTheTimeCursorsAndStaysWithinTheRecord)
{
    KeyBench bench;
    bench.SetFrame(10'000, 100'000'000);
    bench.KvTrig.recordLength = 10'000;
    bench.cursors.i64CsrTime = {30'000'000, -20'000'000};
    bench.Release('1');
    EXPECT_EQ(bench.view.m_i64HorzPos, 0);

    bench.cursors.iCursorFunc = CursorFunc::All;
    bench.Release('1');
    EXPECT_EQ(bench.view.m_i64HorzPos, 20'000'000);
    bench.cursors.i64CsrTime[0] = 1'000'000'000'000;
    bench.Release('2');
    const std::int64_t lowest = (GetScreenSpan(bench, Of::View) >> 1) - (GetRecordDuration(bench, Of::Record) >> 1);
    EXPECT_EQ(bench.view.m_i64HorzPos, std::min<std::int64_t>(lowest, 0));
}

TEST(Keys, HelpComesFromTheProgramsFolderInTheInterfaceLanguage)
{
    const ScratchFolder folder;
    KeyBench bench;
    bench.window.folder = folder.Path();
    EXPECT_EQ(bench.keys.HelpFile().filename(), "twKiv.chm"); // none is there
    std::ofstream(folder / "enKiv.chm") << "help";
    EXPECT_EQ(bench.keys.HelpFile(), folder.Path() / "enKiv.chm");
    bench.Release(0x70);
    EXPECT_THAT(bench.window.calls, ElementsAre("help enKiv.chm"));
}

TEST(Keys, BindingsAreNamedAsTheListShowsThem)
{
    const struct
    {
        std::int32_t key;
        std::int32_t modifiers;
        std::string_view name;
    } cases[] = {
        {0, 0, ""},
        {0x70, 0, "F1"},
        {'T', kHotKeyCtrl, "Ctrl + T"},
        {'Q', kHotKeyAlt | kHotKeyCtrl | kHotKeyShift, "Alt + Ctrl + Shift + Q"},
        {kHotKeyHardwareButton, 0, "HW Button"},
        {kHotKeyHardwareButton | 0x71, 0, "HW Button or F2"},
        {0x60, 0, "NUMPAD0"},
        {0x6F, 0, "PAD_/"},
        {0x87, 0, "F24"},
        {0x24, kHotKeyShift, "Shift + HOME"},
        {0x0D, 0, "Enter"},
        {0xBA, 0, ""}, // a key that the layout gives no character
    };
    const auto characterOf = [](int key) -> char { return key >= '0' && key <= 'Z' ? static_cast<char>(key) : 0; };
    for (const auto& [key, modifiers, name] : cases)
        EXPECT_EQ(FormatKeyName(key, modifiers, characterOf), name);
}

TEST(HotKeyRows, DefaultRestoresEveryActionsOwnKey)
{
    HotKeys keys;
    keys.iKeyValue.fill(0);
    keys.iKeyState.fill(0);
    HotKeyRows rows(keys);
    ASSERT_EQ(rows.Count(), kUserActionCount);
    rows.RestoreDefaults();
    rows.StoreTo(keys);
    const HotKeys defaults;
    for (int action = 0; action < kUserActionCount; ++action)
    {
        EXPECT_EQ(keys.iKeyValue[action], defaults.iKeyValue[action]) << HotKeyActionName(action);
        EXPECT_EQ(keys.iKeyState[action], defaults.iKeyState[action]) << HotKeyActionName(action);
    }
    EXPECT_EQ(keys.iKeyValue[static_cast<int>(HotKeyAction::Undo)], 'Z');
}

TEST(HotKeyRows, TheKeyPromptRefusesKeysInUseAndKeepsTheHardwareButton)
{
    const HotKeyRows rows{HotKeys{}};
    EXPECT_FALSE(RecordKey(rows, 0, 'T', kHotKeyCtrl)); // Always On Top
    EXPECT_EQ(RecordKey(rows, kHotKeyHardwareButton, 'R', kHotKeyShift),
              (HotKeyBinding{kHotKeyHardwareButton | 'R', kHotKeyShift}));
    EXPECT_FALSE(IsRecordableKey(0x10, false)); // Shift alone
    EXPECT_FALSE(IsRecordableKey(0x25, false)); // an arrow
    EXPECT_FALSE(IsRecordableKey(0x14, true));  // Caps Lock
    EXPECT_TRUE(IsRecordableKey(0x2E, false));  // Delete has a name
    EXPECT_TRUE(IsRecordableKey('Q', true));
}

} // namespace
} // namespace kiv::test
