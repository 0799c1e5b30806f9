// Logger recordings replayed on a unit with on-board calibration, and what comes after a replay.

#include "base/file.h"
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
constexpr Rect kGrid{70, 70, 520, 460};     // without the markers at its edges
constexpr std::int64_t kRollTimeDiv = 1000; // 100 ms per division
constexpr std::int64_t kRollRate = 10'000;  // S/s of the stream at that time base

/// A recording of a 100 ms/div roll run that holds `samples` codes of each channel, all 0: they are left to the file
/// system, so that a long one takes no room on the disk.
void WriteRecording(const fs::path& path, std::int64_t samples)
{
    LoggerRecording recording{.timeDiv = kRollTimeDiv, .sampleRate = kRollRate, .adcBits = 8};
    recording.voltDivMv = {1000, 1000};
    recording.ground = {8000, 8000};
    recording.probe = {1, 1};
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
        installation.WriteRig("[rig]\nlog = calls.log\n" +
                              ReadWholeText(ProjectFolder() / "rigs" / "on-board.ini").value());
        kiv.emplace(installation);
        main = kiv->WaitUntilReady();
        peer.emplace(main);
        peer->Register();
    }

    /// How often the hardware library has had a call that begins like this.
    int CallCount(std::string_view call) const
    {
        const std::string log = ContentsOf(installation.RigFile().parent_path() / "calls.log");
        return static_cast<int>(
            std::ranges::count_if(Split(log, '\n'), [&](auto line) { return line.starts_with(call); }));
    }

    void AwaitCalls(std::string_view call, int count) const
    {
        WaitUntil(call, [&, goal = CallCount(call) + count] { return CallCount(call) >= goal; });
    }

    void Import(const fs::path& log) const
    {
        main.Post(WM_COMMAND, MAKEWPARAM(Command::ImportLogger, kNotifyMenu));
        Settle(kiv->WaitForWindow("Import Logger File"));
        TypeText(log.string());
        PressKey(VK_RETURN);
    }

    void ToggleRollMode() const
    {
        main.Post(WM_COMMAND, MAKEWPARAM(Command::AcquirePage, kNotifyRightClick));
        main.Post(WM_COMMAND,
                  MAKEWPARAM(static_cast<int>(Command::FirstPanelItem) + static_cast<int>(AcquireItem::RollMode),
                             kNotifyLeftClick));
    }

    void AwaitTrace(int columns) const
    {
        WaitUntil("a trace", [&] { return Picture(main).BoundsOf(kFirstTrace, kGrid).Width() >= columns; });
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
    AwaitCalls("KivFlyMode(0, 1)", 1);
    AwaitTrace(100);
    SaveScreenshot("long-replay", main);

    ToggleRollMode();
    AwaitCalls("KivFlyMode(0, 0)", 1);
    AwaitCalls("KivRead(", 3);
    AwaitTrace(400);
    SaveScreenshot("after-long-replay", main);
    EXPECT_EQ(peer->Reply("HOR:SCALE?"), "100000000000 ps");
    EXPECT_EQ(kiv->Close(), 0);
}

} // namespace
} // namespace kiv::test
