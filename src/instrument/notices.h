// Boxes that only tell, for work that a remote command asked for: nobody need be at the instrument to answer them,
// so each waits on a thread of its own and holds neither the work nor the command that asked for it.
#pragma once

#include "instrument/shell.h"

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace kiv
{

class Notices
{
public:
    /// How a box is shown and waited for.
    using Box = std::function<void(const std::string& text, BoxStyle style, const std::string& caption)>;

    explicit Notices(Box box) : m_box(std::move(box)) {}
    /// Waits for the boxes still open: the main window answers them when it closes.
    ~Notices();
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    /// Opens the box and returns at once. From any thread.
    void Show(std::string text, BoxStyle style, std::string caption);

    /// A box is still open.
    bool AnyOpen() const;

private:
    struct Notice
    {
        std::thread thread;
        std::atomic<bool> answered = false;
    };

    /// Joins the threads whose boxes have been answered. Call with m_lock held.
    void ForgetAnswered();

    Box m_box;
    /// Guards m_notices. Held only to add, count and forget entries, never across a box; no other lock is taken under
    /// it.
    mutable std::mutex m_lock;
    std::list<Notice> m_notices; ///< a list, since each thread refers to its own entry
};

} // namespace kiv
