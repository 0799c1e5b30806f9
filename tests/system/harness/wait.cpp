#include "system/harness/wait.h"

#include "system/harness/program.h"

#include <stdexcept>

namespace kiv::test
{
namespace
{

void PumpMessagesBriefly()
{
    constexpr DWORD kPollMs = 25;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageW(&message);
}

} // namespace

void WaitUntil(std::string_view what, const std::function<bool()>& condition, std::chrono::seconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition())
    {
        Program::ThrowIfAnyCrashed();
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("gave up waiting for " + std::string(what));
        PumpMessagesBriefly();
    }
}

} // namespace kiv::test
