// Turns the raw file of a roll-mode recording into a logger file, and a logger file into the recording on show.
#pragma once

#include "files/core/links.h"

namespace kiv
{

// Both work on `logger.m_strLogFile` and run on the capture thread, in Stop. `rawFile` is the temporary file behind
// the LogMapFile. It is replaced only by one that is already mapped, so a failure, which is shown to the user, keeps
// the recording.

/// Writes the file in the logger's file type and then replays it. Does nothing without a raw file.
void SaveLogFile(const FileLinks& links, std::filesystem::path& rawFile);
void LoadLogFile(const FileLinks& links, std::filesystem::path& rawFile);
/// Reads the file as LoadLogFile would and keeps nothing of it, so that a file that is refused changes nothing: not
/// even the run mode that shows a recording. Says so to the user when it is refused.
bool CanLoadLogFile(const FileLinks& links);

} // namespace kiv
