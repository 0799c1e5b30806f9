// Logger recordings replayed on a unit with on-board calibration, and what comes after a replay.

#include "base/file.h"
#include "base/parse.h"
#include "base/text.h"
#include "files/core/logger/logger_formats.h"
#include "instrument/messages.h"
#include "panel/core/panel_items.h"
#include "system/harness/harness.h"
#include "system/remote_peer.h"

#include <fstream>

namespace kiv::test
{
namespace
{

namespace fs = std::filesystem;

constexpr Colour kFirstTrace = Rgb(255, 255, 0);
constexpr Rect kGrid{70, 70, 520, 460};      // without the markers at its edges
constexpr Rect kLongStatus{95, 46, 140, 64}; // where "Waveform Review" is longer than "Trig'd"
constexpr std::int64_t kRollTimeDiv = 1000;  // 100 ms per division
constexpr std::int64_t kRollRate = 10'000;   // S/s of the stream at that time base

/// A recording of a 100 ms/div roll run that holds `samples` codes of each channel, all 0: they are left to the file
/// system, so that a long one takes no room on the disk.
void WriteRecording(const fs::path& path, std::int64_t samples, std::int32_t voltDivMv = 1000, std::int32_t probe = 1)
{
    LoggerRecording recording{.timeDiv = kRollTimeDiv, .sampleRate = kRollRate, .adcBits = 8};
    recording.voltDivMv = {voltDivMv, voltDivMv};
    recording.ground = {8000, 8000};
    recording.probe = {probe, probe};
    recording.scale.gainMv = {40, 40};
    recording.scale.zeroCode = {0, 50}; // CH2 two divisions low, to leave CH1 in sight
    std::ofstream file(path, std::ios::binary);
    file << BinaryLogHeader(recording, samples);
    file.close();
    fs::resize_file(path, kBinaryLogHeaderSize + 4 * static_cast<std::uintmax_t>(samples));
}

class Replay : public testing::Test
{
protected:
    void Start()
    {
        installation.UseShippedRig("on-board.ini");
        kiv.emplace(installation);
        main = kiv->WaitUntilReady();
        peer.emplace(main);
        peer->Register();
        // Before any command: at some scales the rig's sine no longer shows as a band.
        AwaitFirstTrace("triggered frames", false);
    }

    void Import(const fs::path& log) const
    {
        main.Post(WM_COMMAND, MAKEWPARAM(Command::ImportLogger, kNotifyMenu));
        kiv->AnswerFileDialog("Import Logger File", log);
    }

    void ToggleRollMode() const
    {
        main.Post(WM_COMMAND, MAKEWPARAM(Command::AcquirePage, kNotifyRightClick));
        main.Post(WM_COMMAND,
                  MAKEWPARAM(static_cast<int>(Command::FirstPanelItem) + static_cast<int>(AcquireItem::RollMode),
                             kNotifyLeftClick));
    }

    /// The documents folder as a command gives it: the program receives every command in upper case.
    std::string Folder() const { return ToUpper(installation.DocumentsFolder().string()) + "\\"; }

    /// Until "*STB?" says that no export runs.
    void AwaitExportEnd()
    {
        constexpr int kExportBusy = 256;
        WaitUntil("the export to end", [&] { return (LeadingInt(peer->Reply("*STB?")) & kExportBusy) == 0; });
    }

    /// CH1 of the rig is a sine of six volts, which shows at least as a band; the recordings hold a flat line.
    void AwaitFirstTrace(std::string_view what, bool flat) const
    {
        WaitUntil(what, [&] {
            const Rect trace = Picture(main).BoundsOf(kFirstTrace, kGrid);
            return trace.Width() >= 400 && (flat ? trace.Height() <= 4 : trace.Height() > 10);
        });
    }

    Installation installation;
    std::optional<Program> kiv;
    win::WindowRef main;
    std::optional<Peer> peer;
};

TEST_F(Replay, LeavingRollModeAfterAReplayLongerThanAnyRecordGoesBackToTriggeredFrames)
{
    const fs::path log = installation.DocumentsFolder() / "long.log";
    WriteRecording(log, 130'000'000);
    Start();
    peer->Ask("HOR:SCALE 100MS");
    Import(log);
    AwaitFirstTrace("the replay", true);
    SaveScreenshot("long-replay", main);

    ToggleRollMode();
    AwaitFirstTrace("triggered frames", false);
    SaveScreenshot("after-long-replay", main);
    EXPECT_EQ(peer->Reply("HOR:SCALE?"), "100000000000 ps");
    EXPECT_EQ(kiv->Close(), 0);
}

// A replay is read from its file, and the buffers hold none of it: a frame file of it would not load again.
TEST_F(Replay, AFrameFileIsRefusedDuringAReplayAndRoundTripsOnceTheTriggeredFramesAreBack)
{
    const fs::path log = installation.DocumentsFolder() / "short.log";
    WriteRecording(log, 20'000);
    const fs::path frame = installation.DocumentsFolder() / "R.KIV";
    ASSERT_TRUE(WriteWholeFile(frame, "an older file"));
    Start();
    Import(log);
    AwaitFirstTrace("the replay", true);

    peer->Ask("EXPORT KIV " + Folder() + "R.KIV");
    kiv->AnswerMessage("Save function is not available in roll mode");
    AwaitExportEnd();
    EXPECT_EQ(ContentsOf(frame), "an older file");

    ToggleRollMode();
    AwaitFirstTrace("triggered frames", false);
    peer->Ask("EXPORT KIV " + Folder() + "R.KIV");
    AwaitExportEnd();
    ASSERT_TRUE(ContentsOf(frame).starts_with("Zorva Technology Inc. QTAW V1.00"));
    const Picture running(main);
    peer->Ask("IMPORT KIV " + Folder() + "R.KIV");
    WaitUntil("the file's outcome",
              [&] { return kiv->WindowSaying("File Format Error!") || Picture(main).Differs(running, kLongStatus); });
    EXPECT_FALSE(kiv->WindowSaying("File Format Error!"));
    AwaitFirstTrace("the frame of the file", false);
    SaveScreenshot("reviewed-frame", main);
    EXPECT_EQ(kiv->Close(), 0);
}

// The replay stops the stream before it sets the recording's ranges, and leaving roll mode restores the time base while
// stopped: the unit takes the next frames with what the program shows all the same.
TEST_F(Replay, TheFramesAfterAReplayAreTakenWithTheScalesThatTheProgramShows)
{
    const fs::path log = installation.DocumentsFolder() / "scaled.log";
    WriteRecording(log, 20'000, 200, 10);
    Start();
    ASSERT_EQ(peer->Reply("CH1:PROBE?"), "10");
    const std::string timeBase = peer->Reply("HOR:SCALE?");
    peer->Ask("CH1:VOLTS 20MV"); // which cuts the rig's sine of 6 V from peak to peak off at 1.6 V
    Import(log);
    AwaitFirstTrace("the replay", true);
    ToggleRollMode();
    AwaitFirstTrace("triggered frames", false);
    EXPECT_EQ(peer->Reply("CH1:VOLTS?"), "200 mV");

    peer->Ask("DATA:SOURCE:CH1");
    WaitUntil("the whole sine in a frame", [&] {
        const std::string reply = peer->Reply("MEAS:VPP?");
        const double volts = LeadingDouble(reply) / (Contains(reply, "mV") ? 1000 : 1);
        return std::abs(volts - 6) < 0.6;
    });
    EXPECT_EQ(peer->Reply("HOR:SCALE?"), timeBase);
    SaveScreenshot("after-scaled-replay", main);
    EXPECT_EQ(kiv->Close(), 0);
}

} // namespace
} // namespace kiv::test
