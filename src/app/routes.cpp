#include "app/routes.h"

namespace kiv
{

win::Reply Routes::Dispatch(const win::Message& message) const
{
    if (message.id == WM_TIMER)
    {
        const auto timer = m_timers.find(message.wParam);
        if (timer == m_timers.end())
            return {};
        timer->second();
        return 0;
    }
    const auto route = m_messages.find(message.id);
    return route == m_messages.end() ? std::nullopt : route->second(message);
}

} // namespace kiv
