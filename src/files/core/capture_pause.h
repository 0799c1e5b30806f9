// Stops the capture for work that needs a still frame, and lets it run again afterwards if it ran before.
#pragma once

#include "files/core/links.h"

#include <chrono>

namespace kiv
{

/// For the user-interface thread, which must go on answering the capture thread: a handler calls Begin, posts its
/// message again until IsReached, does its work and calls End. Pauses may overlap; the last End resumes.
class CapturePause
{
public:
    explicit CapturePause(const FileLinks& links) : m_links(links) {}

    void Begin();
    /// True at once when no capture thread exists. A false answer takes a millisecond, so that a caller who keeps
    /// asking leaves the processor to the capture thread.
    [[nodiscard]] bool IsReached();
    void End();
    /// End, for work after which the instrument is to stay stopped.
    void EndStopped();

private:
    FileLinks m_links;
    int m_holders = 0;
    bool m_wasRunning = false;
    std::chrono::steady_clock::time_point m_askedAt;
};

} // namespace kiv
