// Tells a logger file from other files by its first bytes.
#pragma once

#include <filesystem>
#include <optional>

namespace kiv
{

/// Whether the file begins as a binary, text or header-less logger file does. Empty when it cannot be opened.
std::optional<bool> HasLoggerSignature(const std::filesystem::path& file);

} // namespace kiv
