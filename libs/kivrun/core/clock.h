// The time in which the simulated signals and units live.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace kiv::sim
{

using Picoseconds = std::int64_t;

inline constexpr Picoseconds kMicrosecond = 1'000'000;
inline constexpr Picoseconds kMillisecond = 1000 * kMicrosecond;
inline constexpr Picoseconds kSecond = 1000 * kMillisecond;

/// Thread-safe. It starts at 0 and lasts for 100 simulated days.
class Clock
{
public:
    /// A speed at which time passes only while somebody waits, and waiting takes no time.
    static constexpr double kInstant = 0;

    /// `speed` is the number of simulated seconds per real second, or kInstant.
    explicit Clock(double speed) : m_speed(speed) {}

    Picoseconds Now() const;

    /// Lets time pass until `time`, but only for a moment, so that a caller who polls neither spins nor hangs.
    void WaitBriefly(Picoseconds time);

    /// Moves the clock forward at once.
    void Skip(Picoseconds duration) { m_skipped += duration; }

private:
    const double m_speed;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::atomic<Picoseconds> m_skipped = 0;
};

} // namespace kiv::sim
