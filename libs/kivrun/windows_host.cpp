#include "kivrun/windows_host.h"

#include "base/encoding.h"

#include <windows.h>

#include <dbt.h>

#include <cstdlib>

namespace kiv::sim
{
namespace
{

void Post(WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (window != 0)
        PostMessageW(reinterpret_cast<HWND>(window), message, static_cast<WPARAM>(wParam), lParam);
}

/// The message cannot be posted, and the program answers it with a message box, so a thread of its own waits for that.
void AnnounceRemoval(WindowHandle window, std::intptr_t device)
{
    std::thread([window, device] {
        DEV_BROADCAST_HANDLE header{};
        header.dbch_size = sizeof header;
        header.dbch_devicetype = DBT_DEVTYP_HANDLE;
        header.dbch_handle = reinterpret_cast<HANDLE>(device);
        SendMessageW(reinterpret_cast<HWND>(window), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE,
                     reinterpret_cast<LPARAM>(&header));
    }).detach();
}

/// The library's threads may outlast the program's FreeLibrary.
void KeepLibraryLoaded()
{
    static const wchar_t anchor = 0;
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, &anchor, &module);
}

std::unique_ptr<RigFile> OpenRig()
{
    KeepLibraryLoaded();
    const wchar_t* path = _wgetenv(L"KIV_RIG");
    return std::make_unique<RigFile>(path != nullptr ? path : L"",
                                     Host{.post = Post, .deviceRemoved = AnnounceRemoval});
}

} // namespace

RigFile& ProcessRig()
{
    // Never destroyed: that would happen under the loader's lock, where waiting for a thread hangs.
    static RigFile& rig = *OpenRig().release();
    return rig;
}

void ShowRigError(std::string_view message)
{
    const std::u16string text = ToUtf16(message);
    MessageBoxW(nullptr, std::wstring(text.begin(), text.end()).c_str(), L"KivRun", MB_ICONERROR | MB_TOPMOST);
}

} // namespace kiv::sim
