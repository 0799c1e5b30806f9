// The system's Open and Save As dialogs.
#pragma once

#include "win/window_ref.h"

#include <filesystem>
#include <optional>

namespace kiv::win
{

struct FileQuestion
{
    /// Pairs of description and pattern, each ended by a bar: "Text (*.txt)|*.txt|All Files (*.*)|*.*|".
    std::string_view filter;
    /// Without the dot; it is appended to a name that has no extension.
    std::string_view defaultExtension;
    std::filesystem::path proposedName;
    std::filesystem::path folder;
    std::string_view title;
    /// The pair selected at first, counted from 1.
    int filterIndex = 1;
};

struct FileAnswer
{
    std::filesystem::path file;
    int filterIndex;
};

/// Asks for a file that exists. Empty when the user cancels.
std::optional<FileAnswer> AskFileToOpen(WindowRef owner, const FileQuestion& question);
/// Asks for a file to write, and for consent if it exists. Empty when the user cancels.
std::optional<FileAnswer> AskFileToSave(WindowRef owner, const FileQuestion& question);

} // namespace kiv::win
