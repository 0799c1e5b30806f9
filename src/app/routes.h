// Who handles which message and timer of the main window. Each subsystem's wiring adds its own.
#pragma once

#include "instrument/messages.h"
#include "win/window.h"

#include <functional>
#include <type_traits>
#include <unordered_map>

namespace kiv
{

class Routes
{
public:
    /// The handler takes the `win::Message` or nothing. It returns the message's result, a `win::Reply` (empty for the
    /// window's default handling) or nothing, which answers 1 as the private messages do.
    template <class Handler>
    void OnMessage(unsigned id, Handler handler)
    {
        if constexpr (std::is_invocable_v<Handler>)
            OnMessage(id, [handler](const win::Message&) { return handler(); });
        else if constexpr (std::is_void_v<std::invoke_result_t<Handler, const win::Message&>>)
            m_messages[id] = [handler](const win::Message& message) { return handler(message), win::Reply(1); };
        else
            m_messages[id] = handler;
    }

    void OnTimer(TimerId id, std::function<void()> handler) { m_timers[id] = std::move(handler); }

    /// Empty when nobody takes the message.
    win::Reply Dispatch(const win::Message& message) const;

private:
    std::unordered_map<unsigned, std::function<win::Reply(const win::Message&)>> m_messages;
    std::unordered_map<UINT_PTR, std::function<void()>> m_timers;
};

} // namespace kiv
