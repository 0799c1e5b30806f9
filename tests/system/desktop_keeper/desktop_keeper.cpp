// Brings up the desktop of a fresh Wine prefix and keeps it up for as long as it runs; never shipped.
//
// The first window made in a prefix starts the prefix's desktop process. When that start fails, which on a busy machine
// it now and then does, the prefix has a desktop without a display driver for good: no window can be made in it any
// more, and a program whose main window fails to appear simply ends. So scripts/in-desktop starts this first and waits
// for its answer on the standard output: "ready" once a window of its own exists, or "no window". It then stays, with a
// hidden window that answers its messages, until the prefix's server is stopped; while it runs, the desktop does not
// close between two programs of the command.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    const HWND window =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::puts(window != nullptr ? "ready" : "no window");
    std::fflush(stdout);
    if (window == nullptr)
        return EXIT_FAILURE;
    // Broadcasts are sent to every top-level window, so this one must keep taking them.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return EXIT_SUCCESS;
}
