// The course of a capture: armed, filling its memory, waiting for the trigger, recording the rest, transferred.
#pragma once

#include "kivrun/core/frame.h"

#include <optional>

namespace kiv::sim
{

/// It has no thread: Advance catches up with the time that has passed, by the settings that held meanwhile.
class Capture
{
public:
    void Arm(const Stack& stack, const Settings& settings, bool afterAutoFrame, Picoseconds now);
    /// Must be called before the stack or the settings change, and before anything below.
    void Advance(const Stack& stack, const Settings& settings, Picoseconds now);

    void Force();
    /// A finished frame stays.
    void Stop();

    bool IsIdle() const { return m_state == State::Idle; }
    UnitStatus Status(Family family) const;
    /// When the capture will be finished if nothing changes: the past if it is, the far future if it never will be.
    Picoseconds ExpectedEnd() const { return m_expectedEnd; }
    /// Hands out a finished frame, once.
    std::optional<Frame> TakeFrame();

    int FrameCount() const { return m_frameCount; }

private:
    enum class State
    {
        Idle,
        Waiting,
        Triggered,
        Finished
    };

    void LookForTrigger(const Stack& stack, const Settings& settings);
    Picoseconds EarliestTrigger(const Settings& settings) const;

    State m_state = State::Idle;
    Frame m_frame;
    int m_frameCount = 0;
    bool m_afterAutoFrame = false;
    bool m_forced = false;
    Picoseconds m_now = 0;
    Picoseconds m_filledAt = 0;     ///< from here on there are enough samples before a trigger
    Picoseconds m_searchedTo = 0;   ///< there was no trigger before this time
    Picoseconds m_afterTrigger = 0; ///< how long recording takes after the trigger
    Picoseconds m_transferTime = 0;
    Picoseconds m_expectedEnd = 0;
};

} // namespace kiv::sim
