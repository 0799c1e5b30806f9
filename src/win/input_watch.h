// Tells of the user's presses on this thread's windows, dialogs and pop-ups included, before they are handled.
#pragma once

#include <windows.h>

#include <functional>

namespace kiv::win
{

/// For the life of the object, `onPress` runs for every key pressed, button pressed or released, wheel turned and
/// command posted to a window of the thread that made it. One may exist on a thread at a time.
class InputWatch
{
public:
    explicit InputWatch(std::function<void()> onPress);
    ~InputWatch();
    InputWatch(const InputWatch&) = delete;
    InputWatch& operator=(const InputWatch&) = delete;

private:
    static LRESULT CALLBACK OnMessage(int code, WPARAM removal, LPARAM message);

    std::function<void()> m_onPress;
    HHOOK m_hook;
};

} // namespace kiv::win
