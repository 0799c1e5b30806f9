#include "win/system.h"

#include "win/gdi.h"
#include "win/handle.h"

#include <algorithm>
#include <memory>
#include <shellapi.h>
#include <shlobj.h>

namespace kiv::win
{

HINSTANCE ProgramInstance()
{
    return GetModuleHandleW(nullptr);
}

std::filesystem::path ProgramFile()
{
    constexpr DWORD kLongestPath = 32768;
    std::wstring file(kLongestPath, L'\0');
    file.resize(GetModuleFileNameW(nullptr, file.data(), kLongestPath));
    return file;
}

std::vector<std::string> ProgramArguments()
{
    int count = 0;
    const std::unique_ptr<wchar_t*[], decltype(&LocalFree)> words(CommandLineToArgvW(GetCommandLineW(), &count),
                                                                  &LocalFree);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(FromWide(words[i]));
    return arguments;
}

std::string_view ResourceBytes(int id, const wchar_t* type)
{
    const HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    if (!resource)
        return {};
    return {static_cast<const char*>(LockResource(LoadResource(nullptr, resource))), SizeofResource(nullptr, resource)};
}

std::array<int, 4> FileVersion(const std::filesystem::path& file)
{
    std::vector<std::byte> block(GetFileVersionInfoSizeW(file.c_str(), nullptr));
    void* root = nullptr;
    UINT size = 0;
    if (block.empty() || !GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(block.size()), block.data()) ||
        !VerQueryValueW(block.data(), L"\\", &root, &size) || size < sizeof(VS_FIXEDFILEINFO))
        return {};
    const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(root);
    return {HIWORD(info.dwFileVersionMS), LOWORD(info.dwFileVersionMS), HIWORD(info.dwFileVersionLS),
            LOWORD(info.dwFileVersionLS)};
}

std::optional<std::filesystem::path> DocumentsFolder()
{
    std::array<wchar_t, MAX_PATH> folder{};
    if (FAILED(
            SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder.data())))
        return std::nullopt;
    return folder.data();
}

bool IsUserAdmin()
{
    alignas(SID) std::array<std::byte, SECURITY_MAX_SID_SIZE> administrators{};
    DWORD size = administrators.size();
    BOOL isMember = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators.data(), &size) &&
           CheckTokenMembership(nullptr, administrators.data(), &isMember) && isMember;
}

bool IsProcessRunning(unsigned long processId)
{
    // A process that has ended lives on as an object while someone holds a handle to it, so its state decides.
    const Handle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

void ApplyThreadLanguage(unsigned short languageId)
{
    SetThreadUILanguage(languageId);
    SetThreadLocale(languageId);
}

Point PointerPosition()
{
    POINT point{};
    GetCursorPos(&point);
    return FromNative(point);
}

bool IsKeyDown(int virtualKey)
{
    return GetKeyState(virtualKey) < 0;
}

bool CopyToClipboard(WindowRef owner, std::string_view text)
{
    const std::wstring wide = ToWide(text);
    GlobalMemory memory(GlobalAlloc(GHND, (wide.size() + 1) * sizeof(wchar_t)));
    if (!memory || !OpenClipboard(owner))
        return false;
    std::ranges::copy(wide, Locked<wchar_t>(memory).Get());
    const bool copied = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
    if (copied)
        static_cast<void>(memory.Release()); // the clipboard owns it now
    CloseClipboard();
    return copied;
}

bool CopyToClipboard(WindowRef owner, HDC source, const Rect& area)
{
    // A bitmap of the display's own format, which every program can take from the clipboard.
    const HDC display = GetDC(nullptr);
    Bitmap bitmap(CreateCompatibleBitmap(display, area.Width(), area.Height()));
    ReleaseDC(nullptr, display);
    const OwnedDc copy(CreateCompatibleDC(source));
    if (!bitmap || !copy)
        return false;
    {
        const Selected selected(copy.Get(), bitmap.Get());
        BitBlt(copy.Get(), 0, 0, area.Width(), area.Height(), source, area.left, area.top, SRCCOPY);
    }
    // Another program may be looking at the clipboard for a moment.
    constexpr int kAttempts = 20;
    bool opened = false;
    for (int attempt = 0; attempt < kAttempts && !(opened = OpenClipboard(owner)); ++attempt)
        Sleep(10);
    if (!opened)
        return false;
    const bool copied = EmptyClipboard() && SetClipboardData(CF_BITMAP, bitmap.Get());
    if (copied)
        static_cast<void>(bitmap.Release()); // the clipboard owns it now
    CloseClipboard();
    return copied;
}

} // namespace kiv::win
