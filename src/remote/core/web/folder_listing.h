// The page that lists a folder without a default document.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kiv::web
{

struct FolderEntry
{
    std::string name;
    bool folder = false;
    bool hidden = false;
    std::uint64_t bytes = 0;
    std::int64_t lastWrite = 0; ///< seconds since 1970, shown in local time
};

struct ListedFolder
{
    std::string_view serverName;
    std::string_view url; ///< decoded, as requested
    std::span<const FolderEntry> entries;
};

/// The HTML of the listing, in the order of the entries; ".", ".." and hidden entries are left out.
std::string ListFolder(const ListedFolder& folder);

/// Appends the line of one entry below `baseUrl`, which ends with '/'; 1 when it did, 0 for an entry left out.
int ListEntry(std::string& page, const FolderEntry& entry, std::string_view baseUrl);

/// The size column: "  Folder", "   &gt; 4GB", "%7dK" in KiB, or "    &lt; 1K".
std::string SizeColumn(const FolderEntry& entry);

} // namespace kiv::web
