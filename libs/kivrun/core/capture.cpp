#include "kivrun/core/capture.h"

#include "kivrun/core/trigger.h"

#include <cmath>
#include <limits>

namespace kiv::sim
{
namespace
{

constexpr Picoseconds kNever = std::numeric_limits<Picoseconds>::max();
/// Between two frames. It keeps the program at some 60 frames a second instead of at full load.
constexpr Picoseconds kRearmTime = 15 * kMillisecond;
/// How long Auto mode waits for a trigger.
constexpr Picoseconds kAutoTimeout = 100 * kMillisecond;
constexpr Picoseconds kTransferPerSample = 5000;

Picoseconds Duration(double ps)
{
    constexpr double kLongestCapture = 1e5 * kSecond;
    return std::llround(std::clamp(ps, 0.0, kLongestCapture));
}

} // namespace

void Capture::Arm(const Stack& stack, const Settings& settings, bool afterAutoFrame, Picoseconds now)
{
    const FrameLayout layout(stack.front(), settings);
    const bool calibrating = settings.trigger.HasFlag(TriggerRecord::kCalibrationCapture);
    m_state = State::Waiting;
    m_frame.settings = settings;
    m_afterAutoFrame = afterAutoFrame;
    m_forced = false;
    m_filledAt = now + (calibrating ? 0 : kRearmTime) + Duration(-layout.StartPs());
    m_searchedTo = now;
    m_afterTrigger = Duration(layout.EndPs());
    m_transferTime = layout.sampleCount * kTransferPerSample;
    Advance(stack, settings, now);
}

void Capture::Advance(const Stack& stack, const Settings& settings, Picoseconds now)
{
    m_now = now;
    if (m_state == State::Waiting)
        LookForTrigger(stack, settings);
    if (m_state == State::Triggered && m_now >= m_expectedEnd)
        m_state = State::Finished;
}

Picoseconds Capture::EarliestTrigger(const Settings& settings) const
{
    const TriggerRecord& trigger = settings.trigger;
    const bool holdOff = trigger.holdOffOn != 0 && m_frameCount > 0;
    const Picoseconds released =
        holdOff ? m_frame.triggerTime + trigger.holdOffTicks * ClockTickPs(settings.adcBits) : 0;
    return std::max(m_filledAt, released);
}

void Capture::LookForTrigger(const Stack& stack, const Settings& settings)
{
    const Picoseconds ready = EarliestTrigger(settings);
    const Picoseconds earliest = std::max(ready, m_searchedTo);
    const Picoseconds found = NextTrigger(stack, settings, earliest, m_frameCount).value_or(kNever);
    m_searchedTo = m_now;

    // Once Auto mode runs free, it waits only for a trigger that is really coming.
    Picoseconds timeout = kNever;
    if (m_forced)
        timeout = m_filledAt;
    else if (settings.trigger.mode == TriggerMode::Auto && found - ready > kAutoTimeout)
        timeout = std::max(earliest, ready + (m_afterAutoFrame ? 0 : kAutoTimeout));

    const Picoseconds time = std::min(found, timeout);
    m_expectedEnd = time == kNever ? kNever : time + m_afterTrigger + m_transferTime;
    if (time > m_now)
        return;

    m_state = State::Triggered;
    m_frame.stack = stack;
    m_frame.triggerTime = time;
    m_frame.automatic = timeout < found && !m_forced;
    m_frame.number = ++m_frameCount;
}

void Capture::Force()
{
    m_forced = true;
    m_filledAt = std::max(m_filledAt, m_now);
}

void Capture::Stop()
{
    if (m_state == State::Finished)
        return;
    m_state = State::Idle;
    m_expectedEnd = 0;
}

UnitStatus Capture::Status(Family family) const
{
    using Bits = UnitStatus;
    const std::uint32_t triggered = family == Family::OnBoard && !m_frame.automatic ? Bits::kTriggered : 0;
    switch (m_state)
    {
    case State::Waiting:
        return {Bits::kBusy, Bits::kStarted | (m_now < m_filledAt ? Bits::kFilling : Bits::kArmed)};
    case State::Triggered:
        return {Bits::kBusy, Bits::kStarted | (m_now < m_expectedEnd - m_transferTime ? triggered : 0)};
    case State::Finished:
        return {0, triggered};
    default:
        return {};
    }
}

std::optional<Frame> Capture::TakeFrame()
{
    if (m_state != State::Finished)
        return std::nullopt;
    m_state = State::Idle;
    return m_frame;
}

} // namespace kiv::sim
