// A main window that only remembers what was asked of it. Any thread may call it.
#pragma once

#include "instrument/shell.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kiv::test
{

struct ShellMessage
{
    unsigned id = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;

    bool operator==(const ShellMessage&) const = default;
};

struct ShellLog
{
    std::vector<ShellMessage> messages; // posted and sent, in order
    std::vector<Rect> invalidated;
    int wholeInvalidations = 0;
    int updates = 0;
    std::map<TimerId, int> timers; // the running ones, with their periods
    std::vector<std::string> boxes;
    std::vector<std::string> captions; // one for each box
    std::vector<std::string> notices;  // those of the boxes that held nobody
    int beeps = 0;
};

class FakeShell : public Shell
{
public:
    // These run on the caller's thread, after the message was logged. Set them before other threads start.
    std::function<void(const ShellMessage&)> onPost;
    std::function<std::intptr_t(const ShellMessage&)> onSend;
    std::function<void(std::string_view text)> onBox;

    ShellLog Log() const
    {
        return Locked([](const ShellLog& log) { return log; });
    }
    void Clear()
    {
        Locked([](ShellLog& log) { log = {.timers = log.timers}; });
    }

    int Count(UserMessage message) const
    {
        return Locked([&](const ShellLog& log) {
            return static_cast<int>(std::ranges::count(log.messages, unsigned{message}, &ShellMessage::id));
        });
    }
    int Count(Command command, unsigned notification = kNotifyMenu) const
    {
        const ShellMessage wanted{kCommandMessage, CommandWord(command, notification)};
        return Locked([&](const ShellLog& log) { return static_cast<int>(std::ranges::count(log.messages, wanted)); });
    }
    bool WasAskedToClose() const { return Count(static_cast<UserMessage>(kCloseMessage)) != 0; }

    // Queues the user's answer to a coming message box. Without one, a box is answered with OK.
    void Answer(BoxAnswer answer)
    {
        Locked([&](ShellLog&) { m_answers.push_back(answer); });
    }

    void Invalidate(const Rect& area) override
    {
        Locked([&](ShellLog& log) { log.invalidated.push_back(area); });
    }
    void InvalidateAll() override
    {
        Locked([](ShellLog& log) { ++log.wholeInvalidations; });
    }
    void UpdateNow() override
    {
        Locked([](ShellLog& log) { ++log.updates; });
    }
    void StartTimer(TimerId timer, int periodMs) override
    {
        Locked([&](ShellLog& log) { log.timers[timer] = periodMs; });
    }
    void StopTimer(TimerId timer) override
    {
        Locked([&](ShellLog& log) { log.timers.erase(timer); });
    }
    std::uintptr_t WindowHandle() const override { return 0; }

private:
    template <typename Action>
    std::invoke_result_t<Action, ShellLog&> Locked(Action action) const
    {
        const std::lock_guard lock(m_mutex);
        return action(m_log);
    }

    void PostToWindow(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override
    {
        Locked([&](ShellLog& log) { log.messages.push_back({message, wParam, lParam}); });
        if (onPost)
            onPost({message, wParam, lParam});
    }
    std::intptr_t SendToWindow(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override
    {
        Locked([&](ShellLog& log) { log.messages.push_back({message, wParam, lParam}); });
        return onSend ? onSend({message, wParam, lParam}) : 1;
    }
    BoxAnswer RunMessageBox(std::string_view text, BoxStyle, std::string_view caption) override
    {
        Locked([&](ShellLog& log) {
            log.boxes.emplace_back(text);
            log.captions.emplace_back(caption);
        });
        if (onBox)
            onBox(text);
        return Locked([&](ShellLog&) {
            if (m_answers.empty())
                return BoxAnswer::Ok;
            const BoxAnswer answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    void OpenNotice(std::string_view text, BoxStyle, std::string_view caption) override
    {
        Locked([&](ShellLog& log) {
            log.boxes.emplace_back(text);
            log.captions.emplace_back(caption);
            log.notices.emplace_back(text);
        });
    }
    void PlayBeep(BoxStyle) override
    {
        Locked([](ShellLog& log) { ++log.beeps; });
    }

    mutable std::mutex m_mutex;
    mutable ShellLog m_log;
    std::deque<BoxAnswer> m_answers;
};

} // namespace kiv::test
