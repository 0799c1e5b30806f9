#include "kivrun/core/clock.h"

#include <algorithm>
#include <thread>

namespace kiv::sim
{
namespace
{

using RealTime = std::chrono::duration<double, std::pico>;

constexpr Picoseconds kLongestWait = 20 * kMillisecond;
/// Stopping here leaves room to add the length of any capture to a time.
constexpr double kEndOfTime = 8.64e18;

} // namespace

Picoseconds Clock::Now() const
{
    const RealTime elapsed = std::chrono::steady_clock::now() - m_start;
    return m_skipped + static_cast<Picoseconds>(std::min(elapsed.count() * m_speed, kEndOfTime));
}

void Clock::WaitBriefly(Picoseconds time)
{
    const Picoseconds remaining = time - Now();
    if (remaining <= 0)
        return;
    if (m_speed == kInstant)
    {
        Skip(std::min(remaining, kLongestWait));
        if (remaining > kLongestWait)
            std::this_thread::sleep_for(std::chrono::microseconds(100)); // The wait may be an endless one.
        return;
    }
    // Windows sleeps in whole milliseconds and would round a shorter time down to none.
    const RealTime pause(std::min(static_cast<double>(remaining) / m_speed, static_cast<double>(kLongestWait)));
    std::this_thread::sleep_for(std::chrono::ceil<std::chrono::milliseconds>(pause));
}

} // namespace kiv::sim
