// Places on disk that tests read from and write to.
#pragma once

#include <filesystem>

namespace kiv::test
{

/// The root of the checkout, for tests that read shipped files such as the rigs.
std::filesystem::path ProjectFolder();

/// An empty folder that is removed, with its contents, at the end of the scope.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace kiv::test
