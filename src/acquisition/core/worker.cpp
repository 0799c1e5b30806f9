#include "acquisition/core/worker.h"

#include "instrument/threads.h"

#include <system_error>
#include <utility>

namespace kiv
{
namespace
{

/// Short enough that a job which waits for the owner to handle a message is hardly delayed.
constexpr std::chrono::milliseconds kEndWait{5};

} // namespace

Worker::~Worker()
{
    RequestStop();
    Join();
}

bool Worker::Start(std::function<void()> job)
{
    if (m_running)
        return false;
    Join();
    m_stop = false;
    m_running = true;
    try
    {
        m_thread = StartThread([this, job = std::move(job)] {
            job();
            const std::scoped_lock lock(m_lock);
            m_running = false;
            m_changed.notify_all();
        });
    }
    catch (const std::system_error&)
    {
        m_running = false;
        return false;
    }
    return true;
}

void Worker::RequestStop()
{
    const std::scoped_lock lock(m_lock);
    m_stop = true;
    m_changed.notify_all();
}

bool Worker::Pause(std::chrono::milliseconds duration) const
{
    std::unique_lock lock(m_lock);
    return !m_changed.wait_for(lock, std::chrono::microseconds(duration) / m_speed, [this] { return m_stop.load(); });
}

bool Worker::HasEndedSoon() const
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, kEndWait, [this] { return !m_running; });
}

void Worker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace kiv
