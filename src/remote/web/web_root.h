// The web root's pages, pictures and companion programs, which the program carries as resources.
#pragma once

#include <filesystem>
#include <windows.h>

namespace kiv::web
{

/// The resource types of the web root's files.
inline constexpr wchar_t kGifResource[] = L"GIF";
inline const wchar_t* const kHtmlResource = RT_HTML; // the resource compiler's own HTML type
inline constexpr wchar_t kCgiResource[] = L"CGI";

/// Writes the files that are missing, and always the header page and the two programs. Files that the user edited
/// are kept.
void WriteWebRoot(const std::filesystem::path& root);

} // namespace kiv::web
