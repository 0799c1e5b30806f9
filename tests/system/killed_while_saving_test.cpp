// A power cut while the program saves its settings on closing: every file keeps its old or takes its new content.
#include "base/format.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>

namespace kiv::test
{
namespace
{

namespace fs = std::filesystem;

/// Every settings file by its path inside the settings folder. A file being written beside its target is no
/// setting, nor is one that a killed save left behind.
using Settings = std::map<fs::path, std::string>;

bool IsBeingWritten(const fs::path& file)
{
    return file.filename().native().starts_with(L"~");
}

Settings SettingsOf(const Installation& installation)
{
    Settings settings;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(installation.SettingsFolder(), ignored))
    {
        if (entry.is_regular_file() && !IsBeingWritten(entry.path()))
            settings[fs::relative(entry.path(), installation.SettingsFolder())] = ContentsOf(entry.path());
    }
    return settings;
}

/// The names of the files that differ, or that only one of them has.
std::string Differences(const Settings& left, const Settings& right)
{
    std::string names;
    for (const auto& [name, text] : left)
    {
        if (!right.contains(name) || right.at(name) != text)
            names += name.string() + ' ';
    }
    for (const auto& [name, text] : right)
    {
        if (!left.contains(name))
            names += name.string() + ' ';
    }
    return names;
}

void Restore(const Installation& installation, const Settings& settings)
{
    fs::remove_all(installation.SettingsFolder());
    for (const auto& [name, text] : settings)
    {
        const fs::path file = installation.SettingsFolder() / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
}

/// A new time base for the unit's file and a new panel page for the environment's; then the close, which saves.
void ChangeAndClose(const Program& kiv)
{
    const FrontPanel panel(kiv);
    panel.ClickButton(Command::TimeDivKnob);
    panel.ShowPage(PanelPage::Utility);
    Settle(panel.Main());
    panel.Main().Post(WM_CLOSE);
}

Settings WithoutChanges(const Installation& installation)
{
    Program kiv(installation);
    kiv.WaitUntilReady();
    EXPECT_EQ(kiv.Close(), 0);
    return SettingsOf(installation);
}

TEST(KilledWhileSaving, EverySettingsFileIsOldOrNewAndIsReadBack)
{
    using Clock = std::chrono::steady_clock;
    const Installation installation;
    (void)WithoutChanges(installation); // the first start writes the first-use settings
    const Settings before = WithoutChanges(installation);
    Clock::duration closing{};
    {
        Program kiv(installation);
        ChangeAndClose(kiv);
        const auto asked = Clock::now();
        EXPECT_EQ(kiv.WaitForExit(), 0);
        closing = Clock::now() - asked;
    }
    const Settings after = SettingsOf(installation);
    ASSERT_EQ(Differences(before, after), "Environment\\Demo.ybr Environment.ybr ");

    // Kills that closing in on the moment of the save from both sides: one that left the old files and one that
    // left the new ones. The timing of the program varies, so the later kills fall before, during and after it.
    const std::size_t changed = before.size() - std::ranges::count_if(before, [&](const auto& file) {
                                    return after.at(file.first) == file.second;
                                });
    Clock::duration oldAt{}, newAt = closing;
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const auto delay = (oldAt + newAt) / 2;
        SCOPED_TRACE(Format("killed %d us after the close was asked for",
                            static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(delay).count())));
        Restore(installation, before);
        {
            Program kiv(installation);
            ChangeAndClose(kiv);
            const auto killAt = Clock::now() + delay;
            while (Clock::now() < killAt && WaitForSingleObject(kiv.Process(), 0) == WAIT_TIMEOUT)
            {
                // finer than a sleep can be
            }
            kiv.Kill();
        }
        const Settings survived = SettingsOf(installation);
        std::size_t newFiles = 0;
        for (const auto& [name, text] : survived)
        {
            const bool isOld = before.contains(name) && text == before.at(name);
            const bool isNew = after.contains(name) && text == after.at(name);
            EXPECT_TRUE(isOld || isNew) << name;
            newFiles += isNew && !isOld;
        }
        EXPECT_EQ(survived.size(), before.size());
        std::cout << newFiles << " of " << changed << " changed files new after "
                  << std::chrono::duration_cast<std::chrono::microseconds>(delay).count() << " us\n";
        if (newFiles == 0)
            oldAt = delay;
        else if (newFiles == changed)
            newAt = delay;

        // Read at the next start, and saved again as they were read: nothing fell back to its default. What the
        // killed save left beside them is gone.
        EXPECT_EQ(Differences(WithoutChanges(installation), survived), "");
        EXPECT_EQ(std::ranges::count_if(fs::recursive_directory_iterator(installation.SettingsFolder()),
                                        [](const fs::directory_entry& entry) { return IsBeingWritten(entry.path()); }),
                  0);
    }
}

} // namespace
} // namespace kiv::test
