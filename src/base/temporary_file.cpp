#include "base/temporary_file.h"

#include "base/file.h"
#include "base/format.h"

#include <fstream>
#include <random>

namespace kiv
{

std::filesystem::path CreateTemporaryFile(const std::filesystem::path& folder, std::string_view prefix)
{
    std::random_device random;
    std::filesystem::path path;
    do
        path = folder / Format("%s%08X.tmp", prefix, random());
    while (PathExists(path));
    return std::ofstream(path).is_open() ? path : std::filesystem::path();
}

void RemoveFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove(path, ignored);
}

} // namespace kiv
