// The logger of triggered capture, which saves frames into the QuickSave folder without asking.
#pragma once

#include "files/core/links.h"
#include "files/core/waveform/save_stamps.h"

#include <string>

namespace kiv
{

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
    void SaveWaveText(int channel, std::string_view stamp);
    void SaveQuickCsv(std::string_view stamp);
    void Report(const std::filesystem::path& path, bool saved);
    void ShowHint(std::string text);

    FileLinks m_links;
    SaveStamps m_stamps;
};

} // namespace kiv
