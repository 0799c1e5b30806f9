// A fresh copy of the built program with an empty documents folder, as on a PC that has never run it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::test
{

/// The root of the checkout.
std::filesystem::path ProjectFolder();

class Installation
{
public:
    /// Copies the output of a build preset. Without one, the environment variable KIV_PRESET names it, or "win64".
    explicit Installation(std::string_view preset = {});
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    ~Installation();

    /// Also the data folder, since Wine's user is an administrator.
    std::filesystem::path ProgramFolder() const { return m_root / "program"; }
    std::filesystem::path DocumentsFolder() const { return m_root / "documents"; }
    std::filesystem::path SettingsFolder() const { return DocumentsFolder() / "Morvik" / "KIV"; }

    /// Gives the program simulated units (docs/rigs.md). A running program notices a changed rig.
    void WriteRig(std::string_view text) const;
    /// The same with a file of rigs/.
    void UseShippedRig(std::string_view name) const;
    std::filesystem::path RigFile() const { return m_root / "rig.ini"; }

private:
    std::filesystem::path m_root;
};

/// A file's bytes, even while the program is writing it; empty when it is missing.
std::string ContentsOf(const std::filesystem::path& file);

} // namespace kiv::test
