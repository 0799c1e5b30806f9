// The program from start-up to frames and a clean exit, in demo mode and on simulated units.

#include "acquisition/dialog_ids.h"
#include "base/file.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "instrument/file_key.h"
#include "instrument/instrument.h"
#include "instrument/messages.h"
#include "instrument/settings.h"
#include "panel/core/panel_items.h"
#include "panel/dialogs/settings_ids.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/remote_peer.h"
#include "win/controls.h"

#include <psapi.h>

namespace kiv::test
{
namespace
{

constexpr Colour kFirstTrace = Rgb(255, 255, 0);
constexpr Rect kGrid{70, 70, 520, 460}; // without the markers at its edges

struct Bench
{
    std::string_view name;
    std::string_view firstId;
    std::string_view units;
};

constexpr Bench kDemo{"demo", "Demo", ""};
constexpr Bench kSoftwareUnit{"software", "RA",
                              "[unit]\nmodel = 0xABCE\nid = RA\nch1 = sine frequency=50kHz amplitude=6V\n"};
constexpr Bench kOnBoardStack{"stack", "RA",
                              "[unit]\nid = RA\nch1 = sine frequency=100kHz amplitude=6V\n"
                              "[unit]\nid = RB\nch1 = square frequency=100kHz amplitude=2V\n"};

class Capture : public testing::Test
{
protected:
    void UseUnits(std::string_view units, int speed = 1) const
    {
        installation.WriteRig(Format("[rig]\nlog = calls.log\nspeed = %d\n%s", speed, units));
    }

    /// How often the hardware library has had a call that begins like this.
    int CallCount(std::string_view call) const
    {
        const std::string log = ContentsOf(installation.RigFile().parent_path() / "calls.log");
        return static_cast<int>(
            std::ranges::count_if(Split(log, '\n'), [&](auto line) { return Contains(line, call); }));
    }

    void AwaitCalls(std::string_view call, int count) const
    {
        WaitUntil(call, [&, goal = CallCount(call) + count] { return CallCount(call) >= goal; });
    }

    void StoreTrigger(const Bench& bench, TriggerMode mode) const
    {
        TriggerRecord trigger = DefaultTriggerRecord(&bench == &kOnBoardStack);
        trigger.mode = mode;
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(DeviceKey(bench.firstId));
        key.SetRecord("KvTrig", trigger);
        key.SetRecord("i64VoltThres", PerChannel<std::int64_t>{});
    }

    void SwitchOffUndoHint() const
    {
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(kEnvironmentKey);
        key.SetDWORDValue("fAutoSetMsg", 0);
    }

    /// 0 when the unit's settings were never saved.
    std::int64_t SavedTimeDiv(std::string_view id) const
    {
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(DeviceKey(id));
        return key.QueryQWORDValue("i64TimeDiv", 0);
    }

    bool HasSettings(std::string_view id) const
    {
        return !ContentsOf(installation.SettingsFolder() / "Environment" / Format("%s.ybr", id)).empty();
    }

    /// Does something that ends with a new capture thread, whose first act is to leave the roll stream.
    void AwaitRestartAfter(const std::function<void()>& action) const
    {
        const int before = CallCount("KivFlyMode(0, 0)");
        action();
        WaitUntil("the capture to start again", [&] { return CallCount("KivFlyMode(0, 0)") > before; });
    }

    static void Press(win::WindowRef main, Command command)
    {
        main.Post(WM_COMMAND, MAKEWPARAM(command, kNotifyLeftClick));
    }

    static void ToggleRollMode(win::WindowRef main)
    {
        // In demo mode a left click would show the DEMO page.
        main.Post(WM_COMMAND, MAKEWPARAM(Command::AcquirePage, kNotifyRightClick));
        const int item = static_cast<int>(AcquireItem::RollMode);
        Press(main, static_cast<Command>(static_cast<int>(Command::FirstPanelItem) + item));
    }

    static void AwaitTrace(win::WindowRef main, int columns = 400)
    {
        WaitUntil("a trace", [&] { return Picture(main).BoundsOf(kFirstTrace, kGrid).Width() >= columns; });
    }

    void RunsInEveryMode(const Bench& bench)
    {
        UseUnits(bench.units);
        for (const TriggerMode mode : {TriggerMode::Normal, TriggerMode::Single, TriggerMode::Auto})
        {
            StoreTrigger(bench, mode);
            std::filesystem::remove(installation.RigFile().parent_path() / "calls.log");
            Program kiv(installation);
            if (&bench == &kSoftwareUnit)
                kiv.AnswerMessage("DO CALIBRATION", IDCANCEL);
            const auto main = kiv.WaitUntilReady();
            AwaitTrace(main);
            if (mode == TriggerMode::Single)
            {
                EXPECT_EQ(CallCount("KivRead("), 1);
                Press(main, Command::RunStop);
                WaitUntil("the second shot", [&] { return CallCount("KivRead(") == 2; });
            }
            else
                AwaitCalls("KivRead(", 5);
            if (mode == TriggerMode::Auto)
                Rolls(main, bench);
            EXPECT_EQ(kiv.Close(), 0);
            EXPECT_EQ(CallCount("KivShutdown("), 1);
            EXPECT_NE(SavedTimeDiv(bench.firstId), 0);
        }
    }

    void Rolls(win::WindowRef main, const Bench& bench) const
    {
        SaveScreenshot(Format("%s-auto", bench.name), main);
        ToggleRollMode(main);
        WaitUntil("the stream", [&] { return CallCount("KivFlyMode(0, 1)") > 0; });
        AwaitTrace(main);
        const Picture earlier(main);
        WaitUntil("the trace to roll", [&] { return Picture(main).Differs(earlier, kGrid); });
        SaveScreenshot(Format("%s-roll", bench.name), main);
    }

    const Installation installation;
};

TEST_F(Capture, DemoModeRunsInEveryMode)
{
    RunsInEveryMode(kDemo);
}

TEST_F(Capture, DemoModeStaysWithinItsMemory)
{
    UseUnits(kDemo.units);
    Program kiv(installation);
    kiv.WaitUntilReady();
    AwaitCalls("KivRead(", 200);
    PROCESS_MEMORY_COUNTERS memory{};
    ASSERT_TRUE(GetProcessMemoryInfo(kiv.Process(), &memory, sizeof memory));
    EXPECT_GT(memory.PeakWorkingSetSize, 0U);
    EXPECT_LT(memory.PeakWorkingSetSize, 150'000'000U);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Capture, ASoftwareUnitRunsInEveryMode)
{
    RunsInEveryMode(kSoftwareUnit);
}

TEST_F(Capture, AStackRunsInEveryMode)
{
    RunsInEveryMode(kOnBoardStack);
}

// Another program closes the window while a dialog, a box in front of it or a pop-up menu waits for the user: they
// are answered as Cancel would, and only then is the unit shut down, so that what they do as they end still reaches
// it.
TEST_F(Capture, ClosingFromOutsideAnswersWhatIsOpenBeforeTheUnitIsShutDown)
{
    const auto openHoldOff = [](const Program& kiv, const FrontPanel& panel) {
        panel.Choose(8, 2, 3);
        return kiv.WaitForWindow("Holdoff Settings");
    };
    const auto openOverRangeBox = [&](const Program& kiv, const FrontPanel& panel) {
        const auto dialog = openHoldOff(kiv, panel);
        Click(dialog.Item(IDC_ENABLE_HOLD_OFF));
        Click(dialog.Item(IDC_UNIT));
        ReplaceText(dialog.Item(IDC_VALUE), "20");
        Click(dialog.Item(IDOK));
        kiv.WaitForMessage("The value is over range.");
    };
    const auto openAreaMenu = [](const Program& kiv, const FrontPanel& panel) {
        MovePointer(panel.Main(), {150, 120});
        PressButton(MouseButton::Right);
        MovePointer(panel.Main(), {260, 300});
        ReleaseButton(MouseButton::Right);
        WaitUntil("the pop-up menu", [&] {
            return std::ranges::any_of(kiv.Windows(), [](auto window) { return ClassOf(window) == "#32768"; });
        });
    };
    // Its own Cancel button has an id of its own.
    const auto openDecode = [](const Program& kiv, const FrontPanel& panel) {
        panel.ShowPage(PanelPage::Display);
        panel.ClickItem(8);
        kiv.WaitForWindow("Decode Settings");
    };
    using Opener = std::function<void(const Program&, const FrontPanel&)>;
    const std::array<std::pair<std::string_view, Opener>, 4> situations{{
        {"the over-range box over its dialog", openOverRangeBox},
        {"the hold-off dialog", [&](const Program& kiv, const FrontPanel& panel) { openHoldOff(kiv, panel); }},
        {"a pop-up menu", openAreaMenu},
        {"the decode dialog", openDecode},
    }};

    UseUnits(ContentsOf(ProjectFolder() / "rigs" / "on-board.ini"));
    {
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(kEnvironmentKey);
        key.SetDWORDValue("iVer", 0x01040101);
        key.SetDWORDValue("iFuncDspStart", 10); // the DISPLAY page's second part, with the decode item
    }
    const auto log = installation.RigFile().parent_path() / "calls.log";
    for (const auto& [situation, open] : situations)
    {
        SCOPED_TRACE(situation);
        std::filesystem::remove(log);
        Program kiv(installation);
        const FrontPanel panel(kiv);
        open(kiv, panel);
        SaveScreenshot(ReplaceAll(situation, " ", "-"));
        kiv.MainWindow().Post(WM_CLOSE);
        EXPECT_EQ(kiv.WaitForExit(), 0);

        const std::string text = ContentsOf(log);
        std::vector<std::string_view> calls = Split(text, '\n');
        std::erase_if(calls, [](std::string_view line) { return !line.starts_with("Kiv"); });
        EXPECT_EQ(CallCount("KivShutdown("), 1);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "KivShutdown()") << "the unit was called after its shutdown";
    }
}

TEST_F(Capture, UnpluggingCountsDownOnceAndSavesTheSettings)
{
    UseUnits(kOnBoardStack.units);
    Program kiv(installation);
    kiv.WaitUntilReady();
    AwaitCalls("KivRead(", 2);
    UseUnits("[unit]\nid = RA\nplugged = no\n[unit]\nid = RB\nplugged = no\n");
    kiv.WaitForMessage("USB Disconnect! Program will be shutdowned.");
    kiv.ExpectExit();
    Settle(kiv.MainWindow());
    SaveScreenshot("countdown");
    EXPECT_EQ(kiv.WaitForExit(), 0);
    EXPECT_EQ(CallCount("KivSetting(13,"), 2);
    EXPECT_TRUE(HasSettings("RA") && HasSettings("RB"));
}

TEST_F(Capture, UnpluggingWhileTheCalibrationAsksForTheProbesStillShutsDown)
{
    constexpr std::string_view kUnit = "[unit]\nmodel = 0xABCE\nid = RA\nch1 = compensation\nch2 = compensation\n";
    UseUnits(kUnit);
    Program kiv(installation);
    kiv.AnswerMessage("Please DO CALIBRATION first.");
    const auto instructions = kiv.WaitForMessage("Connect both of probes to Comp. Pin.");
    UseUnits(Format("%splugged = no\n", kUnit));
    kiv.WaitForMessage("USB Disconnect! Program will be shutdowned.");
    kiv.ExpectExit();
    WaitUntilGone(instructions);
    SaveScreenshot("countdown-after-instructions");
    EXPECT_EQ(kiv.WaitForExit(), 0);
    EXPECT_TRUE(HasSettings("RA"));
}

TEST_F(Capture, TheStackOrderIsEditedAndRemembered)
{
    UseUnits("[unit]\nid = RA\n[unit]\nid = RB\n[unit]\nid = RC\n");
    {
        Program kiv(installation);
        const auto dialog = kiv.WaitForWindow("Stack Up Settings");
        for (const int check : {IDC_STACK_CHECK1, IDC_STACK_CHECK2, IDC_STACK_CHECK3})
            Click(dialog.Item(check));
        Click(dialog.Item(IDOK));
        kiv.AnswerMessage("No Device be selected!");
        Click(dialog.Item(IDC_STACK_CHECK1));
        Click(dialog.Item(IDC_STACK_CHECK3));
        Choose(dialog.Item(IDC_STACK_POSITION3), 0);
        SaveScreenshot("edited", dialog);
        Click(dialog.Item(IDOK));
        kiv.WaitUntilReady();
        EXPECT_EQ(kiv.Close(), 0);
        EXPECT_EQ(CallCount("KivReleaseMore(2)"), 1);
        EXPECT_TRUE(HasSettings("RA") && !HasSettings("RB"));
    }
    Program kiv(installation);
    const auto dialog = kiv.WaitForWindow("Stack Up Settings");
    EXPECT_EQ(dialog.Item(IDC_STACK_POSITION1).Text(), "CH3, CH4");
    EXPECT_FALSE(dialog.Item<win::Button>(IDC_STACK_CHECK2).IsChecked());
    EXPECT_EQ(dialog.Item(IDC_STACK_POSITION3).Text(), "CH1, CH2");
}

TEST_F(Capture, AutoSetFindsASlowSignal)
{
    SwitchOffUndoHint();
    UseUnits("[unit]\nid = RA\nch1 = sine frequency=1kHz amplitude=40V\n");
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    AwaitCalls("KivRead(", 2);
    AwaitRestartAfter([&] { main.Post(UM_START_AUTOSET); });
    AwaitCalls("KivRead(", 2);
    SaveScreenshot("done");
    EXPECT_EQ(kiv.Close(), 0);
    EXPECT_EQ(SavedTimeDiv("RA"), 250'000); // four periods
}

TEST_F(Capture, AutoSetShowsItsHintAndCtrlZPutsThePreviousSettingsBack)
{
    UseUnits("[unit]\nid = RA\nch1 = sine frequency=1kHz amplitude=40V\n");
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    AwaitCalls("KivRead(", 2);
    main.Post(UM_START_AUTOSET);
    kiv.AnswerMessage("Press Ctrl+Z to return previous setting.");
    AwaitCalls("KivRead(", 2);
    PressKey('Z', {VK_CONTROL});
    AwaitCalls("KivRead(", 2);
    SaveScreenshot("undone");
    EXPECT_EQ(kiv.Close(), 0);
    EXPECT_EQ(SavedTimeDiv("RA"), 50'000'000); // as at start-up, not the 250 us/div that auto-set chose
}

TEST_F(Capture, RunStopAndClosingAbortAnAutoSetThatWouldTakeMinutes)
{
    SwitchOffUndoHint();
    installation.WriteRig("[rig]\nlog = calls.log\nspeed = 0.01\n[unit]\nmodel = 0xABCE\nid = RA\n");
    Program kiv(installation);
    kiv.AnswerMessage("DO CALIBRATION", IDCANCEL);
    const auto main = kiv.WaitUntilReady();
    WaitUntil("the capture", [&] { return CallCount("KivCapture(") > 0; });
    const auto startAutoSet = [&] {
        const int before = CallCount("KivSetting(6, 0, 40000)");
        main.Post(UM_START_AUTOSET);
        WaitUntil("the first trial", [&] { return CallCount("KivSetting(6, 0, 40000)") > before; });
    };

    startAutoSet();
    SaveScreenshot("waiting", main);
    AwaitRestartAfter([&] { Press(main, Command::RunStop); });

    startAutoSet();
    EXPECT_EQ(kiv.Close(), 0);
    EXPECT_EQ(SavedTimeDiv("RA"), 20'000'000); // as before
}

TEST_F(Capture, ALoggerFileThatIsRefusedLeavesTheTriggeredRunAsItWas)
{
    UseUnits("[unit]\nid = RA\nch1 = sine frequency=100kHz amplitude=6V\n");
    const std::filesystem::path cut = installation.DocumentsFolder() / "cut.log";
    ASSERT_TRUE(WriteWholeFile(cut, "Zorva Technology Inc. LOGTXT V1.01\r\nPeriod=10"));
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    AwaitCalls("KivRead(", 2);

    main.Post(WM_COMMAND, MAKEWPARAM(Command::ImportLogger, kNotifyMenu));
    kiv.AnswerFileDialog("Import Logger File", cut);
    kiv.AnswerMessage("This is NOT roll mode log file!");
    AwaitCalls("KivRead(", 2); // triggered frames, as before
    SaveScreenshot("logger-refused", main);
    EXPECT_EQ(CallCount("KivFlyMode(0, 1)"), 0); // the unit never streamed
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Capture, RunStopAndClosingAbortACalibrationWhichThenStoresNothing)
{
    UseUnits("[unit]\nmodel = 0xABCE\nid = RA\nch1 = compensation\nch2 = compensation\nprobe1 = ref\nprobe2 = ref\n");
    for (const bool byClosing : {false, true})
    {
        SCOPED_TRACE(byClosing ? "closing" : "Run/Stop");
        Program kiv(installation);
        kiv.AnswerMessage("Please DO CALIBRATION first.");
        kiv.AnswerMessage("Connect both of probes to Comp. Pin.");
        AwaitCalls("KivCapture(", 20);
        if (!byClosing)
        {
            SaveScreenshot("measuring", kiv.MainWindow());
            AwaitRestartAfter([&] { Press(kiv.MainWindow(), Command::RunStop); });
            AwaitCalls("KivRead(", 2);
        }
        EXPECT_EQ(kiv.Close(), 0);
        EXPECT_FALSE(PathExists(installation.ProgramFolder() / "Calibrate.Log"));
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(DeviceKey("RA"));
        EXPECT_FALSE(key.HasValue("CalibrateSw11"));
    }
}

TEST_F(Capture, TheFirstStartOffersACalibrationWhichIsThenSaved)
{
    const auto switchProbes = [&](std::string_view probes) {
        UseUnits(Format("[unit]\nmodel = 0xABCE\nid = RA\nch1 = compensation\nch2 = compensation\n"
                        "probe1 = %s\nprobe2 = %s\n",
                        probes, probes),
                 1000);
    };
    switchProbes("ref");
    {
        Program kiv(installation);
        kiv.AnswerMessage("Please DO CALIBRATION first.");
        kiv.AnswerMessage("Connect both of probes to Comp. Pin.");
        for (const auto& [instruction, probes] : {std::pair("to \"X1\" .", "1"), std::pair("to \"X10\" .", "10")})
        {
            kiv.WaitForMessage(instruction);
            SaveScreenshot(Format("before-x%s", probes));
            const int rigs = CallCount("rig changed");
            switchProbes(probes);
            WaitUntil("the probes to be switched", [&] { return CallCount("rig changed") > rigs; });
            kiv.AnswerMessage(instruction);
        }
        WaitUntil("the report", [&] { return PathExists(installation.ProgramFolder() / "Calibrate.Log"); });

        // Calibrated, the compensation signal reads its own values, also when it is 1.6 divisions tall.
        Peer peer(kiv.WaitUntilReady());
        peer.Register();
        for (const std::string_view command : {"DATA:SOURCE CH1", "CH1:VOLTS 200MV", "HOR:SCALE 200US"})
            peer.Ask(command);
        WaitUntil("a frame at 200 us per division", [&] { return peer.Reply("HOR:SCALE?") == "200000000 ps"; });
        AwaitCalls("KivRead(", 2);
        WaitUntil("the readouts of that frame", [&] { return peer.Reply("MEAS:FREQ?") != "---"; });
        const std::string all = peer.Reply("MEAS:ALL?");
        const std::vector<std::string_view> fields = Split(all, ',');
        ASSERT_EQ(fields.size(), 27U) << all;
        const double hertz = LeadingDouble(fields[0]) * (Contains(fields[0], "KHz") ? 1000 : 1);
        EXPECT_NEAR(hertz, 1000, 10) << all;
        EXPECT_NEAR(LeadingDouble(fields[7]), 3.25, 0.05) << all; // Amplitude, V
        EXPECT_GT(LeadingDouble(fields[6]), 3.2) << all;          // Vpp, V
        EXPECT_EQ(kiv.Close(), 0);
    }
    CWoFileKey key(installation.DocumentsFolder());
    key.Create(DeviceKey("RA"));
    EXPECT_TRUE(key.HasValue("CalibrateSw11"));
}

// Until it is calibrated, a unit whose factory block holds no measurements works on nominal values: both offset
// converters at 1350, and a comparator whose zero is 2200 in every range and which moves 1000 codes for 3.25 V at
// 500 mV per division. That holds at the first start and at the next, from the saved settings.
TEST_F(Capture, AUnitThatTheFactoryDidNotMeasureWorksOnNominalValues)
{
    struct Case
    {
        std::string_view voltDiv;
        std::string_view level; // at the tip of the 10x probe
        int comparator;
    };
    const Case cases[] = {
        {"CH1:VOLTS 500MV", "TRIG:A:THRES 10V", 2507}, // 2200 + 1000 × 1000 / 3250
        {"CH1:VOLTS 2V", "TRIG:A:THRES -30V", 1969},   // 2200 − 1000 × 3000 / 3250 × 500 / 2000
        {"CH1:VOLTS 5MV", "TRIG:A:THRES 100MV", 2353}, // 2200 + 1000 × 10 / 3250 × 500 / 10
    };
    UseUnits(ContentsOf(ProjectFolder() / "rigs" / "software-nominal.ini"));
    for (const bool saved : {false, true})
    {
        SCOPED_TRACE(saved ? "the next start" : "the first start");
        std::filesystem::remove(installation.RigFile().parent_path() / "calls.log");
        Program kiv(installation);
        Peer peer(kiv.WaitUntilReady());
        // The first settings: 200 mV per division and a level of 167 mV, so 2200 + 1000 × 167 / 3250 × 500 / 200.
        WaitUntil("the nominal offsets and trigger level", [&] {
            return CallCount("KivThreshold(0, 1, 1, 1350)") > 0 && CallCount("KivThreshold(0, 2, 1, 1350)") > 0 &&
                   CallCount("KivThreshold(0, 4, 1, 2328)") > 0;
        });
        peer.Register();
        for (const Case& c : cases)
        {
            peer.Ask(c.voltDiv);
            peer.Ask(c.level);
            const std::string call = Format("KivThreshold(0, 4, 1, %d)", c.comparator);
            WaitUntil(call, [&] { return CallCount(call) > 0; });
        }
        peer.Ask("CH1:VOLTS 200MV");
        peer.Ask("TRIG:A:THRES 1.67V");
        EXPECT_EQ(kiv.Close(), 0);
    }
}

TEST_F(Capture, TheGeneratorCalibrationSendsItsValueOrLeaves)
{
    UseUnits(kDemo.units);
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    BringToFront(main);
    PressKey(VK_F12, {VK_RCONTROL}); // the engineering mode, in which the dialog is offered
    const auto open = [&] {
        BringToFront(main); // as the user clicks the window before the keys; a dialog had it a moment ago
        PressKey('B', {VK_CONTROL});
        return kiv.WaitForWindow("AWG\u8F03\u6B63\u503C");
    };

    auto dialog = open();
    EXPECT_EQ(CallCount("KivSetting(103, 0, 3)"), 1);
    ReplaceText(dialog.Item(IDC_AWG_NANOSECONDS), "-12");
    SaveScreenshot("value", dialog);
    Click(dialog.Item(IDOK));
    WaitUntil("the value", [&] { return CallCount("KivSetting(104, 0, -12)") == 1; });
    EXPECT_EQ(CallCount("KivSetting(103, 0, 4)"), 0);

    dialog = open();
    Click(dialog.Item(IDCANCEL));
    WaitUntil("the end of the calibration", [&] { return CallCount("KivSetting(103, 0, 4)") == 1; });
    EXPECT_EQ(CallCount("KivSetting(103, 0, 3)"), 2);
    EXPECT_EQ(kiv.Close(), 0);
}

// Other programs reach the window by these numbers, so they must answer as promised.
TEST_F(Capture, MessagesFromOtherProgramsAnswerAsPromised)
{
    UseUnits(kDemo.units);
    StoreTrigger(kDemo, TriggerMode::Single);
    {
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(DeviceKey(kDemo.firstId));
        key.SetDWORDValue("Version", 101); // the device file's format; without it the file counts as new
    }
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    AwaitTrace(main);
    EXPECT_EQ(CallCount("KivRead("), 1);

    EXPECT_EQ(main.Send(UM_PING), 1);
    EXPECT_EQ(main.Send(UM_QUERY_PREVIEW, 1), 0);

    // As the Run/Stop button: the single shot is taken once more.
    EXPECT_EQ(main.Send(UM_PRESS_RUN_STOP), 1);
    WaitUntil("the second shot", [&] { return CallCount("KivRead(") == 2; });
    EXPECT_EQ(kiv.Close(), 0);
}

// Another program may open the progress bar. It answers while capture runs; in Stop the capture loop closes it, so
// that the screen under it is drawn again.
TEST_F(Capture, AProgressBarOfAnotherProgramAnswersWhileRunningAndIsClosedInStop)
{
    UseUnits(kDemo.units);
    StoreTrigger(kDemo, TriggerMode::Auto);
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    AwaitTrace(main);
    const auto progress = [&](ProgressOp operation, LPARAM argument = 0) {
        return main.Send(UM_PROGRESS, static_cast<int>(operation), argument);
    };

    EXPECT_EQ(progress(ProgressOp::GetPosition), 0); // no progress bar
    EXPECT_EQ(progress(ProgressOp::Open), 1);
    EXPECT_EQ(progress(ProgressOp::SetRange, MAKELONG(10, 90)), 1);
    EXPECT_EQ(progress(ProgressOp::SetPosition, 40), 1);
    AwaitCalls("KivRead(", 2);
    EXPECT_EQ(progress(ProgressOp::GetPosition), 40);
    EXPECT_EQ(progress(ProgressOp::GetRange), MAKELONG(10, 90));
    EXPECT_EQ(progress(ProgressOp::Close), 1);
    EXPECT_EQ(progress(ProgressOp::GetRange), 0);

    Peer peer(main);
    peer.Register();
    Press(main, Command::RunStop);
    WaitUntil("Stop", [&] { return (std::stoi(peer.Reply("*STB?")) & 0xF) == static_cast<int>(RunState::Stop); });
    EXPECT_EQ(progress(ProgressOp::Open), 1);
    WaitUntil("the capture loop to close the progress bar", [&] { return progress(ProgressOp::GetRange) == 0; });
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
