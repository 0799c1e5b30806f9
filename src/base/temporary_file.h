// Working files that the program makes for itself and deletes again.
#pragma once

#include <filesystem>
#include <string_view>

namespace kiv
{

/// Creates an empty file with an unused name such as "KIV1A2B3C4D.tmp" in `folder`. An empty path when that fails.
std::filesystem::path CreateTemporaryFile(const std::filesystem::path& folder, std::string_view prefix);

/// Deletes a file if it can. An empty path names none.
void RemoveFile(const std::filesystem::path& path);

} // namespace kiv
