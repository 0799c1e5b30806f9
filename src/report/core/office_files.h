// The files around an Office report: a name for Office to write before the target is replaced, and the
// replacement itself.
#pragma once

#include <filesystem>

namespace kiv
{

/// An unused name beside `target` with the same extension, such as "~KIV1A2B.xlsx"; nothing is left under it. Empty
/// when the folder cannot be written.
std::filesystem::path UnusedSiblingName(const std::filesystem::path& target);

/// An unused name with that extension (".csv") in `folder`. Empty when the folder cannot be written.
std::filesystem::path UnusedNameIn(const std::filesystem::path& folder, std::string_view extension);

/// Moves `written` over `target`. False, with `target` as it was, when that fails.
[[nodiscard]] bool ReplaceWithWritten(const std::filesystem::path& written, const std::filesystem::path& target);

} // namespace kiv
