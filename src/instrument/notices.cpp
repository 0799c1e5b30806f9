#include "instrument/notices.h"

#include "instrument/threads.h"

#include <algorithm>

namespace kiv
{

Notices::~Notices()
{
    for (Notice& notice : m_notices)
        notice.thread.join();
}

void Notices::Show(std::string text, BoxStyle style, std::string caption)
{
    const std::lock_guard guard(m_lock);
    ForgetAnswered();
    Notice& notice = m_notices.emplace_back();
    notice.thread = StartThread([this, &notice, text = std::move(text), style, caption = std::move(caption)] {
        m_box(text, style, caption);
        notice.answered = true;
    });
}

bool Notices::AnyOpen() const
{
    const std::lock_guard guard(m_lock);
    return std::ranges::any_of(m_notices, [](const Notice& notice) { return !notice.answered; });
}

void Notices::ForgetAnswered()
{
    // An answered box's thread has nothing left to do but end, so joining it does not wait.
    std::erase_if(m_notices, [](Notice& notice) {
        if (!notice.answered)
            return false;
        notice.thread.join();
        return true;
    });
}

} // namespace kiv
