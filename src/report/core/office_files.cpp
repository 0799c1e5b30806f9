#include "report/core/office_files.h"

#include "base/encoding.h"
#include "base/file.h"
#include "base/temporary_file.h"

namespace kiv
{
namespace
{

constexpr int kAttempts = 1000;

} // namespace

std::filesystem::path UnusedNameIn(const std::filesystem::path& folder, std::string_view extension)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        // The system's unique name is taken by an empty file; ours is the same name with another extension.
        const std::filesystem::path reserved = CreateTemporaryFile(folder, "~KIV");
        if (reserved.empty())
            return {};
        std::filesystem::path candidate = reserved;
        candidate.replace_extension(PathFromUtf8(extension));
        RemoveFile(reserved);
        if (!PathExists(candidate))
            return candidate;
    }
    return {};
}

std::filesystem::path UnusedSiblingName(const std::filesystem::path& target)
{
    return UnusedNameIn(target.parent_path(), PathToUtf8(target.extension()));
}

bool ReplaceWithWritten(const std::filesystem::path& written, const std::filesystem::path& target)
{
    return RenameOver(written, target);
}

} // namespace kiv
