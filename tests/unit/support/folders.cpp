#include "unit/support/folders.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kiv::test
{

std::filesystem::path ProjectFolder()
{
    return KIV_PROJECT_FOLDER;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path() / "kiv-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), pattern);
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace kiv::test
