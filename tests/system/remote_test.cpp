// The remote command link from another process: this test registers a client window of its own, as a bridge program
// does, sets and reads back settings, and transfers a locked waveform. KivBridge.exe is run against the same program.

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "instrument/messages.h"
#include "system/harness/console.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/remote_peer.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace kiv::test
{
namespace
{

// The demo's first generator: a sine of 1.28 MHz and 1.5 V from peak to peak.
constexpr double kDemoFrequencyHz = 1'280'000;
constexpr double kDemoPeakToPeakMv = 1500;
constexpr WPARAM kTrayIconId = 420;

/// Runs the installed bridge program and gives its exit code and what it printed.
std::pair<DWORD, std::string> RunBridge(const Installation& installation, std::string_view arguments,
                                        std::string_view input = {})
{
    const auto program = installation.ProgramFolder() / "KivBridge.exe";
    ConsoleRun run =
        RunConsole(L'"' + program.native() + L"\" " + win::ToWide(arguments), installation.DocumentsFolder(), input);
    return {run.exitCode, std::move(run.output)};
}

/// A command that sets something and the query that reads it back; either may be empty.
struct ReadBack
{
    std::string_view set;
    std::string_view query;
    std::string_view reply;
};

/// Each command in turn: a setting answers nothing, and its query answers what the row expects.
void ExpectReadBacks(Peer& peer, std::span<const ReadBack> rows)
{
    for (const ReadBack& row : rows)
    {
        if (!row.set.empty())
        {
            EXPECT_EQ(peer.Reply(row.set), "(none)") << row.set;
        }
        if (!row.query.empty())
        {
            EXPECT_EQ(peer.Reply(row.query), row.reply) << row.set << " / " << row.query;
        }
    }
}

class RemoteLink : public testing::Test
{
protected:
    Installation installation;
};

TEST_F(RemoteLink, IdentifiesAndRegistersItsClient)
{
    Program kiv(installation);
    const win::WindowRef main = kiv.WaitUntilReady();
    Peer peer(main);
    EXPECT_EQ(peer.Identify(), kNoClient);
    peer.Register();
    EXPECT_EQ(peer.Identify(), kMonitorClient);
    {
        Peer stranger(main, "Some Other Tool");
        stranger.Register();
        EXPECT_EQ(stranger.Identify(), kOtherClient);
        stranger.Unregister();
    }
    EXPECT_EQ(peer.Identify(), kNoClient);

    peer.Send(kProgramFolder, nullptr, 0);
    EXPECT_EQ(GetWindowLongPtrW(main, GWLP_USERDATA), 1152);
    EXPECT_TRUE(EqualsNoCase(main.Item(1152).Text(), win::FromWide(installation.ProgramFolder().c_str())))
        << main.Item(1152).Text();

    // Unregistered, a command still runs, and its answer goes nowhere.
    EXPECT_EQ(peer.Reply("*NUMCHS?"), "(none)");
    peer.Register();
    EXPECT_EQ(peer.Reply("*NUMCHS?"), "2");
    EXPECT_EQ(peer.Reply("ACQUIRE:MODE? ignored"), "SAMPLE");
    EXPECT_EQ(peer.Reply("NO SUCH COMMAND"), "(none)");
    const std::string shortBlock = "*NUM"; // without a NUL, and a registration of 2 bytes
    peer.Send(kCommand, shortBlock.data(), 4);
    peer.Send(kRegister, shortBlock.data(), 2);
    EXPECT_EQ(peer.Identify(), kMonitorClient);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(RemoteLink, SetsAndReadsBackInstrumentAcquisitionAndWaveformSettings)
{
    Program kiv(installation);
    Peer peer(kiv.WaitUntilReady());
    peer.Register();

    const ReadBack rows[] = {
        {"", "*IDN?", "Model:, Serial No.:Demo"},
        {"", "*NUMCHS?", "2"},
        {"ACQUIRE:MODE AVERAGE", "ACQUIRE:MODE?", "AVERAGE"},
        {"acquire:mode sample", "ACQUIRE:MODE?", "SAMPLE"},
        {"", "ACQUIRE:RESOLUTION?", "8bits"},
        {"HOR:REC 8K", "HOR:REC?", "8000"},
        {"HOR:REC 10K", "HOR:REC?", "8000"}, // not offered in demo mode
        {"HORIZONTAL:RECORDLENGTH 2K", "HORIZONTAL:RECORDLENGTH?", "2000"},
        {"HOR:TRIGGER:POSITION 25", "HORIZONTAL:TRIGGER:POSITION?", "25.00%"},
        {"TRIG:A:POS 50", "HOR:TRIGGER:POSITION?", "50.00%"},
        {"HOR:POSITION 0%", "HOR:POSITION?", "0.000ps"}, // the record fits the screen
        {"DATA:SOURCE:CH2", "WFMPRE:ON?", "1"},
        {"DATA:SOURCE:CH3", "WFMPRE:PROBE?", "1"}, // ignored: the second channel stays the source
        {"", "WFMREADY?", "0"},
    };
    ExpectReadBacks(peer, rows);

    // The time base reaches the frames, which the query reports.
    peer.Ask("HOR:SCALE 1US");
    WaitUntil("a frame at 1 us per division", [&] { return peer.Reply("HOR:SCALE?") == "1000000 ps"; });
    peer.Ask("HORIZONTAL:SCALE 500NS");
    WaitUntil("a frame at 500 ns per division", [&] { return peer.Reply("HOR:SCA?") == "500000 ps"; });

    peer.Ask("ACQUIRE:MODE?");
    EXPECT_EQ(peer.TextBlockBytes(), 7); // "SAMPLE" and its NUL
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(RemoteLink, TransfersALockedWaveformThatScalesToTheDemoSignal)
{
    Program kiv(installation);
    Peer peer(kiv.WaitUntilReady());
    peer.Register();
    peer.Ask("DATA:SOURCE:CH1");
    peer.Ask("LOCK");
    WaitUntil("the snapshot", [&] { return peer.Reply("WFMREADY?") == "1"; });
    const auto status = static_cast<int>(peer.Number("*STB?"));
    EXPECT_EQ(status & 0x180, 0x80) << status; // a snapshot is held, no export is running

    const double gainMv = peer.Number("WFMPRE:YMUL?");
    const double zeroCode = peer.Number("WFMPRE:YOFSA?");
    const double baseMv = peer.Number("WFMPRE:YOFSB?");
    const double offsetVolts = peer.Number("WFMPRE:OFFSET?");
    const double stepPs = peer.Number("WFMPRE:XINCR?");
    const auto length = static_cast<std::size_t>(peer.Number("HOR:REC?"));
    const std::string exponent = peer.Reply("WFMPRE:YMUL?");
    ASSERT_GE(exponent.size(), 5u);
    EXPECT_EQ(exponent[exponent.size() - 5], 'e') << exponent; // three digits of exponent

    EXPECT_TRUE(peer.Ask("WAVEFORM?").empty());
    ASSERT_EQ(peer.Samples().size(), length);
    std::vector<double> millivolts;
    for (const std::int16_t code : peer.Samples())
        millivolts.push_back((code - zeroCode) * gainMv + baseMv - 1000 * offsetVolts);

    const auto [lowest, highest] = std::ranges::minmax(millivolts);
    EXPECT_NEAR(highest - lowest, kDemoPeakToPeakMv, 0.15 * kDemoPeakToPeakMv);
    EXPECT_NEAR((highest + lowest) / 2, 0, 0.1 * kDemoPeakToPeakMv);
    int rises = 0;
    for (std::size_t i = 1; i < millivolts.size(); ++i)
        rises += millivolts[i - 1] < 0 && millivolts[i] >= 0 ? 1 : 0;
    const double seconds = static_cast<double>(length) * stepPs * 1e-12;
    EXPECT_NEAR(rises / seconds, kDemoFrequencyHz, 0.1 * kDemoFrequencyHz);

    // The snapshot stays the same while capture goes on.
    const std::vector<std::int16_t> first = peer.Samples();
    peer.Ask("WAV?");
    EXPECT_EQ(peer.Samples(), first);

    peer.Ask("UNLOCK");
    EXPECT_EQ(peer.Reply("WFMREADY?"), "0");
    peer.Ask("WAVEFORM?");
    EXPECT_TRUE(peer.Samples().empty());
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(RemoteLink, BridgeProgramPrintsTheAnswersAndSavesTheSamples)
{
    {
        const auto [code, output] = RunBridge(installation, "*IDN?");
        EXPECT_EQ(code, 2u);
        EXPECT_TRUE(Contains(output, "No KIV instrument is running")) << output;
    }
    const auto [helpCode, help] = RunBridge(installation, "--help");
    EXPECT_EQ(helpCode, 0u);
    EXPECT_TRUE(Contains(help, "Usage: KivBridge")) << help;

    Program kiv(installation);
    kiv.WaitUntilReady();
    const auto [code, output] =
        RunBridge(installation, "*NUMCHS? \"ACQUIRE:MODE ETS\" ACQUIRE:MODE? LOCK --samples ch1.bin");
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(output, "2\nETS\n");

    Peer peer(kiv.MainWindow());
    EXPECT_EQ(peer.Identify(), kNoClient); // the bridge has unregistered

    // Without commands on its command line it reads them from its input, a line each.
    const auto [inputCode, answers] =
        RunBridge(installation, "", "ACQUIRE:MODE?\r\n\nACQUIRE:MODE SAMPLE\nacquire:mode?\n");
    EXPECT_EQ(inputCode, 0u);
    EXPECT_EQ(answers, "ETS\nSAMPLE\n");

    const auto [waveCode, wave] = RunBridge(installation, "WAVEFORM? HOR:REC? --samples ch1.bin");
    EXPECT_EQ(waveCode, 0u);
    EXPECT_TRUE(Contains(wave, "samples written to ch1.bin>")) << wave;
    const std::size_t length = LeadingInt(Split(wave, '\n').at(1));
    EXPECT_EQ(ContentsOf(installation.DocumentsFolder() / "ch1.bin").size(), 2 * length);
    EXPECT_EQ(kiv.Close(), 0);
}

// Every command takes effect before the next one runs, also where its work comes after its answer or waits for the
// capture thread: the Run/Stop key, the position within a record that no frame has yet, the zoom window that the OFF
// after it closes, the mask that the START after it needs, the run that a START in Stop asks for, and the shown file
// that the RUNSTOP after it leaves. Each burst is sent while the program is still answering a query before it, so that
// nothing left for later can run in between: as on a busy machine, but every time.
TEST_F(RemoteLink, CommandsSentInABurstTakeEffectInTheirOrder)
{
    constexpr int kRunStateBits = 0xF;
    constexpr int kStopped = 4;
    installation.UseShippedRig("on-board.ini");
    std::ofstream(installation.DocumentsFolder() / "SINE.KIV", std::ios::binary)
        << ContentsOf(ProjectFolder() / "tests" / "fuzz" / "corpus" / "kiv_file" / "sine.kiv");
    const std::string folder = ToUpper(installation.DocumentsFolder().string()) + "\\";
    Program kiv(installation);
    const win::WindowRef main = kiv.WaitUntilReady();
    Peer peer(main);
    peer.Register();
    const auto burst = [&](std::vector<std::string> commands) {
        EXPECT_EQ(peer.AskInBurst("*NUMCHS?", std::move(commands)), std::vector<std::string>{"2"});
    };
    const auto runState = [&] { return LeadingInt(peer.Reply("*STB?")) & kRunStateBits; };

    // Each RUNSTOP is a press of its own, and the state that it leads to is there for the command after it.
    WaitUntil("a frame", [&] { return peer.Reply("HOR:SCALE?") == "2000000 ps"; });
    EXPECT_EQ(peer.AskInBurst("*NUMCHS?", {"RUNSTOP", "*STB?", "RUNSTOP"}), (std::vector<std::string>{"2", "4"}));
    WaitUntil("the capture to run", [&] { return runState() != kStopped; });

    // The frames of 10,000 samples at 2 us per division fit the screen; the record of 100,000 spans 200 us.
    burst({"HOR:REC 100K", "HOR:SCALE 2US", "HOR:POSITION 25%"});
    EXPECT_EQ(peer.Reply("HOR:POSITION?"), "50.000us");
    WaitUntil("a frame of the new record", [&] {
        peer.Ask("UNLOCK");
        peer.Ask("LOCK");
        WaitUntil("a snapshot", [&] { return peer.Reply("WFMREADY?") == "1"; });
        peer.Ask("WAVEFORM?");
        return peer.Samples().size() == 100'000;
    });
    peer.Ask("UNLOCK");
    EXPECT_EQ(peer.Reply("HOR:POSITION?"), "50.000us");
    peer.Ask("HOR:POSITION 50%");

    // While the zoom window is open, the frames keep their time base.
    burst({"DIS:ZOOMWINDOW ON", "DIS:ZOOMWINDOW OFF"});
    Settle(main);
    peer.Ask("HOR:SCALE 1US");
    WaitUntil("frames at the new time base", [&] { return peer.Reply("HOR:SCALE?") == "1000000 ps"; });
    peer.Ask("HOR:SCALE 2US");

    // The second channel's trace is the mask of the first, which therefore fails and stops.
    peer.Ask("EXPORT KIVW " + folder + "MASK.KIVW CH2");
    peer.Ask("RECALL REF1 " + folder + "MASK.KIVW");
    burst({"PASSFAIL:SETMASK CH1 REF1 1mV 1ns", "PASSFAIL:START 0 1"});
    WaitUntil("the failed frame to stop the capture", [&] { return runState() == kStopped; });
    // A START in Stop runs the capture before the next command: the RUNSTOP after it is a press of its own.
    const std::vector<std::string> started = peer.AskInBurst("*NUMCHS?", {"PASSFAIL:START 0 0", "*STB?", "RUNSTOP"});
    ASSERT_EQ(started.size(), 2u);
    EXPECT_NE(LeadingInt(started[1]) & kRunStateBits, kStopped) << started[1];
    EXPECT_EQ(runState(), kStopped);
    burst({"PASSFAIL:STOP", "RUNSTOP"});
    WaitUntil("the capture to run", [&] { return runState() != kStopped; });

    // A file is shown in Stop, until Run/Stop brings the live settings back.
    burst({"IMPORT KIV " + folder + "SINE.KIV", "RUNSTOP"});
    WaitUntil("the capture to run again", [&] { return runState() != kStopped; });
    peer.Ask("HOR:REC 100K");
    peer.Ask("RUNSTOP");
    WaitUntil("the capture to stop", [&] { return runState() == kStopped; });
    EXPECT_EQ(peer.Reply("HOR:REC?"), "100000"); // no file shown late
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(RemoteLink, MonitorLogsTheTrafficAndHidesFromTheIconMenu)
{
    Program kiv(installation);
    const win::WindowRef main = kiv.WaitUntilReady();
    Peer peer(main);
    peer.Register();

    // The registration put the icon into the notification area. Its menu of two entries shows and hides the monitor;
    // the click on the icon comes as the notification area reports it.
    const auto menuIsOpen = [&] {
        return std::ranges::any_of(kiv.Windows(), [](auto window) { return ClassOf(window) == "#32768"; });
    };
    // With the keys, since a click can land before a busy machine has placed the menu. On a busy machine the menu
    // can also be cancelled by a late change of focus, before it is seen or after the keys went elsewhere, as it
    // would under a user's pointer: then the icon is clicked again until the entry has done what it does.
    const auto chooseFromIconMenu = [&](int entry, std::string_view outcome, const std::function<bool()>& done) {
        constexpr auto kAttemptPatience = std::chrono::seconds(15);
        for (int attempt = 1;; ++attempt)
        {
            main.Post(UM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
            try
            {
                kiv.ChooseFromMenu(entry, kAttemptPatience);
                WaitUntil(outcome, done, kAttemptPatience);
                return;
            }
            catch (const std::runtime_error& error)
            {
                if (attempt == 4)
                    throw;
                std::fprintf(stderr, "The icon's menu, attempt %d: %s\n", attempt, error.what());
                main.Post(WM_CANCELMODE);
                WaitUntil("the cancelled menu to close", [&] { return !menuIsOpen(); });
            }
        }
    };
    const auto monitorIsShown = [&] { return static_cast<bool>(kiv.WindowTitled("VISA Monitor")); };
    chooseFromIconMenu(0, "the monitor shown", monitorIsShown); // "Show"
    const win::WindowRef monitor = kiv.WaitForWindow("VISA Monitor");
    peer.Ask("*NUMCHS?");
    peer.Ask("HOR:REC?");
    peer.Ask("LOCK");
    WaitUntil("the snapshot", [&] { return peer.Reply("WFMREADY?") == "1"; });
    peer.Ask("WAVEFORM?");
    // Another process cannot read the rows' texts; the screenshot shows them.
    const auto list = monitor.Item<win::ListView>(1153);
    WaitUntil("the rows", [&] { return list.RowCount() >= 5; });

    // A template chosen in the tree, then written.
    const auto tree = monitor.Item<win::ComboBox>(1160);
    EXPECT_EQ(tree.Count(), 96);
    tree.Send(CB_SETCURSEL, 1); // "*IDN?", chosen as the user does
    monitor.Post(WM_COMMAND, MAKEWPARAM(1160, CBN_SELENDOK), tree.Hwnd());
    Settle(monitor);
    const int before = list.RowCount();
    Click(monitor.Item(IDOK));
    WaitUntil("the written command", [&] { return list.RowCount() == before + 1; });
    SaveScreenshot("monitor", monitor);

    // The placeholder of a channel is selected, so that a digit completes the command.
    const auto command = monitor.Item<win::ComboBox>(1158);
    tree.Send(CB_SETCURSEL, 8); // "DATA:SOURCE:CHx"
    monitor.Post(WM_COMMAND, MAKEWPARAM(1160, CBN_SELENDOK), tree.Hwnd());
    Settle(monitor);
    EXPECT_EQ(command.Text(), "DATA:SOURCE:CHx ");
    const auto selection = static_cast<DWORD>(command.Send(CB_GETEDITSEL));
    EXPECT_EQ(LOWORD(selection), 14);
    EXPECT_EQ(HIWORD(selection), 15);

    // Templates by name: the tree gives way to the sorted list.
    Click(monitor.Item(1161));
    WaitUntil("the list of templates", [&] { return monitor.Item(1163).IsVisible() && !tree.IsVisible(); });
    EXPECT_EQ(monitor.Item<win::ComboBox>(1163).Count(), 90);
    SaveScreenshot("by-name", monitor);

    // "Exit" hides the monitor and leaves the program running.
    chooseFromIconMenu(1, "the monitor hidden", [&] { return !monitor.IsVisible(); });
    peer.Ask("*STB?"); // logged while hidden
    chooseFromIconMenu(0, "the monitor shown again", [&] { return monitor.IsVisible(); });
    EXPECT_EQ(list.RowCount(), before + 2);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(RemoteLink, SetsAndReadsBackTriggerChannelCursorMeasurementAndAnalysisSettings)
{
    Program kiv(installation);
    const win::WindowRef main = kiv.WaitUntilReady();
    Peer peer(main);
    peer.Register();

    const ReadBack rows[] = {
        {"TRIG:A:MODE NORMAL", "TRIGGER:A:MODE?", "1"},
        {"TRIG:A:MODE AUTO", "TRIG:A:MODE?", "0"},
        {"TRIG:A:SOURCE CH2", "TRIG:A:SOURCE?", "CH2"},
        {"TRIG:A:SOURCE CH1", "TRIG:A:SOURCE?", "CH1"},
        {"TRIG:A:THRES 500MV", "TRIG:A:THRESHOLD?", "0.500000V"},
        {"TRIG:A:COUP HFR", "TRIG:A:COUPLING?", "HFREJ"},
        {"TRIG:A:COUP DC", "TRIG:A:COUP?", "DC"},
        {"TRIG:A:MET WIDTH HIGH L 100NS", "TRIG:A:METHOD?", "WIDTH HIGH L 100000ps"},
        {"TRIG:A:METHOD:EDGE FALLING", "TRIG:A:MET?", "EDGE FALLING"},
        {"TRIG:A:MET EDGE RISING", "TRIG:A:MET?", "EDGE RISING"},
        {"", "TRIG:B:MODE?", "(none)"},
        {"CH2:VOLTS 500MV", "CH2:VOLTS?", "500 mV"},
        {"CH2:POS 1.5", "CH2:POS?", "1.500000e+000"},
        {"CH2:PROBE 1", "CH2:PROBE?", "1"},
        {"CH2:PROBEC 50000", "CH2:PROBECURRENT?", "50000"},
        {"CH2:COUP AC", "CH2:COUPLING?", "AC"},
        {"CH2:COUP DC", "CH2:COUP?", "DC"},
        {"CH2:BWL 20MHZ", "CH2:BWLIMIT?", "20MHZ"},
        {"CH2:BWL FULL", "CH2:BWL?", "FULL"},
        {"CH2:ON 0", "CH2:ON?", "0"},
        {"CH2:ON 1", "CH2:ON?", "1"},
        {"", "CH3:ON?", "(none)"},
        {"CURSOR:FUNC ALL", "CURSOR:FUNCTION?", "ALL"},
        {"CURS:MODE IND", "CURS:MOD?", "INDEPENDENT"},
        {"CURS:HBA:POSITION1 1v", "CURSOR:HBARS:POSITION1?", "1.00 V"},
        {"CURS:HBA:POSITION2 -500mv", "CURSOR:HBARS:DELTA?", "1.50 V"},
        {"CURS:VBA:POSITION1 1us", "", ""},
        {"CURS:VBA:POSITION2 3us", "CURSOR:VBARS:DELTA?", "2us"},
        {"CURS:VBA:UNITS FREQ", "CURSOR:VBARS:UNITS?", "FREQUENCY"},
        {"CURS:VBA:UNITS TIME", "CURS:VBA:UNI?", "TIME"},
        {"DIS:QUICKDRAW OFF", "DISPLAY:QUICKDRAW?", "OFF"},
        {"DIS:QUICKDRAW ON", "DIS:QUICKDRAW ?", "ON"},
        {"MEAS:MEAS1:TYPE FREQ", "MEAS:MEAS1:TYPE?", "Frequency"},
        {"MEAS:MEASTAG2:TYPE VPP", "MEAS:MEASTAG2:TYPE?", "Vpp"},
        {"MATH:TYPE A+B", "MATH:TYPE?", "A+B"},
        {"MATH:SOURCE CH1 CH0", "MATH:SOURCE?", "CH1 CH0"},
        {"MATH:VER:SCA 200000", "MATH:VERTICAL:SCALE?", "200000uV"},
        {"MATH:TYPE OFF", "MATH:TYPE?", "OFF"},
        {"FFT:SOURCE CH1", "FFT:SOURCE?", "CH1"},
        {"FFT:WINDOW HANN", "FFT:WINDOW?", "HANN"},
        {"FFT:VER:SCA 100000", "FFT:VERTICAL:SCALE?", "125000uV"},
        {"FFT:SOURCE OFF", "FFT:SOURCE?", "OFF"},
    };
    ExpectReadBacks(peer, rows);

    // The measurements answer from the capture loop's last pass: the demo's 1.28 MHz sine on CH1.
    peer.Ask("DATA:SOURCE:CH1");
    WaitUntil("a measured frequency", [&] { return Contains(peer.Reply("MEAS:FREQ?"), "MHz"); });
    EXPECT_NEAR(peer.Number("MEAS:FREQUENCY?"), kDemoFrequencyHz / 1e6, 0.05 * kDemoFrequencyHz / 1e6);
    const std::string all = peer.Reply("MEAS:ALL? WAVEFORM");
    const std::vector<std::string_view> fields = Split(all, ',');
    ASSERT_EQ(fields.size(), 27u) << all;
    EXPECT_NEAR(LeadingDouble(fields[0]), kDemoFrequencyHz / 1e6, 0.05 * kDemoFrequencyHz / 1e6) << all;
    EXPECT_NEAR(LeadingDouble(fields[6]), kDemoPeakToPeakMv / 1000, 0.15 * kDemoPeakToPeakMv / 1000) << all;

    // A larger panel size makes a larger window in the same place.
    const Rect before = main.Bounds();
    peer.Ask("DISPLAY:PANELSIZE 4");
    WaitUntil("the larger window", [&] { return main.Bounds().Width() > before.Width(); });
    EXPECT_EQ(main.Bounds().TopLeft(), before.TopLeft());
    Settle(main);
    SaveScreenshot("remote-families", main);
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(RemoteLink, UtilityPageShowsTheMonitorWithoutAClient)
{
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Utility);
    panel.ClickItem(9); // the next page
    panel.ClickItem(6);
    const win::WindowRef monitor = kiv.WaitForWindow("VISA Monitor");
    // A top-level window of its own, not one that the main window owns.
    EXPECT_EQ(GetWindow(monitor, GW_OWNER), nullptr);
    EXPECT_EQ(monitor.Item<win::ListView>(1153).RowCount(), 0);

    // Closing it only hides it.
    monitor.Post(WM_CLOSE);
    WaitUntil("the monitor hidden", [&] { return !monitor.IsVisible(); });
    EXPECT_TRUE(monitor.Exists());
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
