#include "remote/web/web_files.h"

#include "base/text.h"
#include "win/convert.h"
#include "win/handle.h"

#include <array>
#include <utility>

namespace kiv::web
{
namespace
{

// Registered types can be missing on a fresh system; the pages and pictures of the web root need these.
std::optional<std::string> CommonType(std::string_view extension)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTypes{{
        {".htm", "text/html"},
        {".html", "text/html"},
        {".txt", "text/plain"},
        {".gif", "image/gif"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
    }};
    for (const auto& [known, type] : kTypes)
        if (EqualsNoCase(known, extension))
            return std::string(type);
    return std::nullopt;
}

} // namespace

Entry DiskFiles::Find(const std::string& path) const
{
    const DWORD attributes = GetFileAttributesW(win::ToWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    return {.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File,
            .hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0};
}

std::vector<FolderEntry> ReadFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found{};
    const HANDLE first = FindFirstFileW(win::ToWide(folder + "\\*.*").c_str(), &found);
    if (first == INVALID_HANDLE_VALUE)
        return entries;
    const win::FileSearch search(first);
    do
    {
        entries.push_back({.name = win::FromWide(found.cFileName),
                           .folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           .hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0,
                           .bytes = (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow,
                           .lastWrite = ToHttpTime(found.ftLastWriteTime)});
    } while (FindNextFileW(search, &found));
    return entries;
}

HttpTime ToHttpTime(const FILETIME& time)
{
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
    const std::int64_t ticks =
        static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
    return ticks / kTicksPerSecond - kSecondsFrom1601To1970;
}

std::optional<std::string> ContentTypeOf(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('\\', dot) != std::string::npos)
        return std::nullopt;
    const std::string extension = path.substr(dot);
    std::array<wchar_t, 256> type{};
    DWORD bytes = sizeof(type) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CLASSES_ROOT, win::ToWide(extension).c_str(), L"Content Type", RRF_RT_REG_SZ, nullptr,
                     type.data(), &bytes) == ERROR_SUCCESS &&
        type[0] != 0)
        return win::FromWide(type.data());
    return CommonType(extension);
}

} // namespace kiv::web
