// Reading whole files, and writing files so that a crash or a full disk leaves the old one whole. Nothing here throws.
#pragma once

#include "base/bytes.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kiv
{

inline constexpr std::uint64_t kDefaultFileLimit = std::uint64_t{1} << 30;

/// The file's bytes; nothing if it is missing, cannot be read, or is longer than `limit` bytes.
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::uint64_t limit = kDefaultFileLimit);

/// The same bytes in a string: neither line ends nor the encoding are converted.
std::optional<std::string> ReadWholeText(const std::filesystem::path& path, std::uint64_t limit = kDefaultFileLimit);

/// Whether a file or folder of that name exists.
bool PathExists(const std::filesystem::path& path);

enum class FolderDepth
{
    Folder,
    WithSubfolders,
};

/// Removes what a FileReplacement of another run of the program left in the folder when that run was killed or lost
/// its power in the middle of a save. The user's files are never touched, nor is a replacement still being written.
void RemoveStaleReplacements(const std::filesystem::path& folder, FolderDepth depth);

/// Answers whether a process of that id is still running. Another run that saves into the same folder closes its
/// replacement a moment before it renames it, so only those of ended processes may be taken for stale.
using ProcessCheck = bool (*)(unsigned long processId);
/// Replaces the check, which on Windows the program's start sets; without one, every other process counts as ended.
void SetProcessCheck(ProcessCheck isRunning);

/// A file of any size that is written beside its target and takes the target's place only on Commit. Without a
/// successful Commit the target stays as it was and nothing is left behind; what a killed save leaves is removed by
/// the next replacement in that folder. A read-only target is never replaced, nor is one that stays locked. The first
/// failure is remembered, so a writer may check only the result of Commit.
class FileReplacement
{
public:
    explicit FileReplacement(std::filesystem::path target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Whether the file is open and everything so far has succeeded.
    bool Ok() const { return m_file != nullptr; }

    /// The length written so far, in bytes.
    std::uint64_t Length() const { return m_length; }

    /// Appends (buffered). Gives Ok().
    bool Write(ByteView bytes);
    bool Write(std::string_view text) { return Write(AsBytes(text)); }

    /// Overwrites bytes that were already written, such as a count in a header. Gives Ok().
    bool WriteAt(std::uint64_t offset, ByteView bytes);

    /// Puts the data on the disk and renames it to the target.
    [[nodiscard]] bool Commit();

private:
    struct Closer
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool Require(bool succeeded);

    std::filesystem::path m_target;
    std::filesystem::path m_temporary; ///< Empty unless it exists on the disk.
    std::unique_ptr<std::FILE, Closer> m_file;
    std::uint64_t m_length = 0;
};

/// Gives `from` the name `to`, replacing a file of that name. A reader such as a viewer, an indexer or a virus scanner
/// that holds either file open for a moment, without letting it be replaced, is waited for a little while.
[[nodiscard]] bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

/// Creates or replaces a file in one step, through a FileReplacement.
[[nodiscard]] bool WriteWholeFile(const std::filesystem::path& path, ByteView bytes);
[[nodiscard]] bool WriteWholeFile(const std::filesystem::path& path, std::string_view text);

} // namespace kiv
