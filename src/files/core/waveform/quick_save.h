// The logger of triggered capture, which saves frames into the QuickSave folder without asking.
#pragma once

#include "files/core/links.h"

#include <string>

namespace kiv
{

/// The name of the files of one save: its local time and a counter that tells saves within one second apart, as in
/// "2020-06-01_14-05-09_000".
std::string QuickSaveStamp(std::int64_t secondsSince1970, int sameSecondCounter);

/// For the capture thread, with no lock held.
class QuickSaver
{
public:
    explicit QuickSaver(const FileLinks& links) : m_links(links) {}

    /// Saves the frame as the logger's file type says, and starts the next interval.
    void QuickSave();
    /// Saves the channel that has failed the pass/fail test, under a name of the same series.
    void SaveFailedFrame(int channel);

private:
    std::string NextStamp();
    void SaveWaveText(int channel, std::string_view stamp);
    void SaveQuickCsv(std::string_view stamp);
    void Report(const std::filesystem::path& path, bool saved);

    FileLinks m_links;
    std::int64_t m_previousSaveTime = 0;
    int m_sameSecondCounter = 0;
};

} // namespace kiv
