#include "server_window.h"

#include <memory>
#include <tlhelp32.h>

namespace kiv::cgi
{
namespace
{

constexpr wchar_t kServerTitle[] = L"KIV TCP/IP Server";

DWORD ParentProcess()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    const std::unique_ptr<void, decltype(&CloseHandle)> owner(snapshot, &CloseHandle);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    DWORD parent = 0;
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == self)
            parent = entry.th32ParentProcessID;
    return parent;
}

struct Search
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK Consider(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[64]{};
    GetWindowTextW(window, title, 64);
    if (process != search.process || lstrcmpW(title, kServerTitle) != 0)
        return TRUE;
    search.found = window;
    return FALSE;
}

} // namespace

HWND FindServerWindow()
{
    Search search{ParentProcess(), nullptr};
    if (search.process != 0)
        EnumWindows(Consider, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace kiv::cgi
