// A power cut while the program writes a setup file, a waveform file or an export: the file keeps its old content or
// takes the whole of its new one, and what the cut save left beside it goes at the next save into that folder.
#include "base/format.h"
#include "base/text.h"
#include "files/core/waveform/kiv_file.h"
#include "instrument/instrument.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/remote_peer.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

namespace kiv::test
{
namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// How many times each file is cut short. With the settings' kills of KilledWhileSaving, more than fifty in all.
constexpr int kKills = 16;

struct Writing
{
    std::string_view name;
    std::string_view rig; ///< in rigs/, or empty for demo mode
    std::string_view file;
    /// Starts the save in a running program; the save runs on after it returns.
    void (*start)(const Program& kiv, Peer& peer, const fs::path& target);
    /// Whether the bytes are a whole file of the kind, one that the program reads back; `first` is the first whole
    /// one, or empty while there is none.
    bool (*isWhole)(const std::string& bytes, const std::string& first);
};

/// The documents folder as a remote command gives it: the program receives every command in upper case.
std::string InCommand(const fs::path& target)
{
    return ToUpper(target.string());
}

/// Returns once the file has been chosen: at once when the program asks to replace the file and is told yes, which it
/// saves right after, and when the dialog has gone for a new file.
void SaveSetup(const Program& kiv, Peer&, const fs::path& target)
{
    kiv.MainWindow().Post(WM_COMMAND, static_cast<WPARAM>(Command::ExportCurrentSetup));
    const win::WindowRef dialog = kiv.WaitForWindow("Save As");
    // Typed keys would go to whichever window has the focus on the busy desktop, so the name is set directly.
    const std::vector<win::WindowRef> controls = ControlsOf(dialog);
    const auto name = std::ranges::find_if(controls, [](win::WindowRef control) { return ClassOf(control) == "Edit"; });
    ASSERT_NE(name, controls.end());
    SendMessageW(*name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    const bool exists = fs::exists(target);
    WaitUntil("the file to be chosen", [&] {
        if (!exists)
            return !dialog.IsVisible();
        const win::WindowRef question = kiv.WindowSaying("already exists");
        if (question)
            question.Post(WM_COMMAND, IDYES, question.Item(IDYES).Hwnd());
        return static_cast<bool>(question);
    });
}

bool IsWholeSetup(const std::string& bytes, const std::string&)
{
    return bytes.starts_with("Zorva Technology Inc. SETUP V1.03;\r\n") && bytes.ends_with("====\r\n");
}

void ExportFrame(const Program&, Peer& peer, const fs::path& target)
{
    peer.Ask("EXPORT KIV " + InCommand(target));
}

bool IsWholeFrame(const std::string& bytes, const std::string&)
{
    static const Instrument reader{};
    std::istringstream file(bytes, std::ios::binary);
    return ReadKivFile(file, reader).has_value();
}

void ExportCsv(const Program&, Peer& peer, const fs::path& target)
{
    peer.Ask("EXPORT CSV " + InCommand(target) + " ONEFILE");
}

/// Every row of the record, the last one ended: as many as the first file has.
bool IsWholeCsv(const std::string& bytes, const std::string& first)
{
    const auto rows = [](const std::string& text) { return std::ranges::count(text, '\n'); };
    return bytes.ends_with('\n') && (first.empty() ? rows(bytes) > 1 : rows(bytes) == rows(first));
}

const Writing kWritings[] = {
    {"setup", "", "KILLED.SET", SaveSetup, IsWholeSetup},
    {"waveform", "on-board.ini", "KILLED.KIV", ExportFrame, IsWholeFrame},
    {"export", "on-board.ini", "KILLED.CSV", ExportCsv, IsWholeCsv},
};

bool LeftByACutSave(const fs::path& file)
{
    const std::string name = file.filename().string();
    return name.starts_with("~kiv") && name.ends_with(".tmp");
}

std::size_t CutSavesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::ranges::count_if(
        fs::directory_iterator(folder), [](const fs::directory_entry& entry) { return LeftByACutSave(entry.path()); }));
}

class KilledWhileWriting : public testing::TestWithParam<Writing>
{
protected:
    KilledWhileWriting()
    {
        if (!GetParam().rig.empty())
            installation.UseShippedRig(GetParam().rig);
    }

    /// Starts the program and the save in it, and calls `meanwhile` while the save runs, with the moment it started.
    void Save(const std::function<void(Program&, Clock::time_point)>& meanwhile)
    {
        Program kiv(installation);
        Peer peer(kiv.WaitUntilReady());
        peer.Register();
        GetParam().start(kiv, peer, target);
        meanwhile(kiv, Clock::now());
    }

    const Installation installation;
    const fs::path target = installation.DocumentsFolder() / GetParam().file;
};

TEST_P(KilledWhileWriting, LeavesTheOldFileOrTheWholeNewOne)
{
    const fs::path documents = installation.DocumentsFolder();
    Save([&](Program& kiv, Clock::time_point) {
        WaitUntil("the file", [&] { return GetParam().isWhole(ContentsOf(target), {}); });
        EXPECT_EQ(kiv.Close(), 0);
    });
    const std::string first = ContentsOf(target);

    // When a save writes its file beside the target, and when that file takes the target's place. A short save can
    // slip between two looks at the folder; then the target's new time tells when it ended.
    Clock::duration writing{}, replacing{};
    Save([&](Program& kiv, Clock::time_point started) {
        const auto written = fs::last_write_time(target);
        bool seen = false;
        WaitUntil("the save", [&] {
            for (;;) // finer than a wait can poll
            {
                const bool beside = CutSavesIn(documents) > 0;
                if (beside && !seen)
                    writing = Clock::now() - started;
                seen = seen || beside;
                if (!beside && (seen || fs::last_write_time(target) != written))
                {
                    replacing = Clock::now() - started;
                    if (!seen)
                        writing = replacing / 2;
                    return true;
                }
                if (Clock::now() > started + std::chrono::seconds(5))
                    return false;
            }
        });
        EXPECT_EQ(kiv.Close(), 0);
    });
    std::cout << "written beside from " << writing / std::chrono::microseconds(1) << " us, in place at "
              << replacing / std::chrono::microseconds(1) << " us\n";

    // Kills at random moments up to a little after the save. A kill takes a while to stop the program, so those
    // that are asked for before the save may well land in it.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(Format("seed %u", seed));
    std::minstd_rand random(seed);
    const Clock::duration latest = replacing + (replacing - writing);
    int newFiles = 0;
    for (int kill = 0; kill < kKills; ++kill)
    {
        const Clock::duration delay(std::uniform_int_distribution<Clock::rep>(0, latest.count())(random));
        const std::string before = ContentsOf(target);
        Save([&](Program& kiv, Clock::time_point started) {
            while (Clock::now() < started + delay && WaitForSingleObject(kiv.Process(), 0) == WAIT_TIMEOUT)
            {
                // finer than a sleep can be
            }
            kiv.Kill();
        });
        const std::string survived = ContentsOf(target);
        const bool isNew = survived != before && GetParam().isWhole(survived, first);
        EXPECT_TRUE(survived == before || isNew) << "killed after " << delay / std::chrono::microseconds(1) << " us";
        newFiles += isNew ? 1 : 0;
    }
    std::cout << newFiles << " of " << kKills << " kills left a new file, " << CutSavesIn(documents)
              << " a file beside it\n";

    // The next save into the folder removes what the cut ones left.
    Save([&](Program& kiv, Clock::time_point) {
        WaitUntil("the cut saves' files to go", [&] { return CutSavesIn(documents) == 0; });
        WaitUntil("the file", [&] { return GetParam().isWhole(ContentsOf(target), first); });
        EXPECT_EQ(kiv.Close(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Files, KilledWhileWriting, testing::ValuesIn(kWritings),
                         [](const auto& writing) { return std::string(writing.param.name); });

} // namespace
} // namespace kiv::test
