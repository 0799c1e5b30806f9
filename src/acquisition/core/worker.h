// A thread that is started again and again, told to stop by a flag, and whose pauses end when it is told.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kiv
{

/// Runs one job at a time on a thread of its own. Start and the destructor belong to the owning thread.
///
/// A job may send messages to the window, so the owner never blocks on a running job: it asks it to stop and looks at
/// IsRunning again later.
class Worker
{
public:
    /// `speed` shortens every pause by that factor, for units whose clock runs faster than real time.
    explicit Worker(int speed = 1) : m_speed(speed) {}
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Clears the stop request and runs `job`. False when a job still runs or no thread can be had.
    bool Start(std::function<void()> job);
    void RequestStop();

    [[nodiscard]] bool IsRunning() const { return m_running; }
    [[nodiscard]] bool StopRequested() const { return m_stop.load(); }
    /// StopRequested in the form in which the hardware library polls it.
    [[nodiscard]] const std::atomic<bool>& StopFlag() const { return m_stop; }

    /// For the job: waits for `duration`. Returns false, at once, when a stop is requested.
    bool Pause(std::chrono::milliseconds duration) const;
    /// For the owner: gives the job a moment to end, so that asking again and again does not spin. True when it has.
    bool HasEndedSoon() const;

private:
    void Join();

    const int m_speed;
    mutable std::mutex m_lock; ///< Pairs the two flags with m_changed; nothing else is locked while it is held.
    mutable std::condition_variable m_changed;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_running = false;
    std::thread m_thread;
};

} // namespace kiv
