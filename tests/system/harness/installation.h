// A fresh copy of the built program with an empty documents folder, as on a PC that has never run it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::test
{

/// The root of the checkout.
std::filesystem::path ProjectFolder();
/// The folder of the running test program, beside which its stand-ins lie.
std::filesystem::path TestProgramFolder();
/// Where the tests keep their screenshots and printouts: build/PRESET/screenshots of the tests' own build.
std::filesystem::path ScreenshotFolder();
/// Writes a file of the ScreenshotFolder() whose name no other test uses, through a working file of the same name with
/// ".part" added. The tests run side by side, each in a Wine prefix of its own, and a prefix keeps the share modes of
/// open files only among its own processes: a replacement of the program's kind, whose name tells only a process id
/// of one prefix, would let one test take another's half-written file for a killed save's leftover and remove it.
bool KeepFile(const std::filesystem::path& name, std::string_view bytes);
/// A subfolder of the ScreenshotFolder() for the running test alone, in which the program that it starts may keep the
/// files it writes; for the same reason no two programs of different prefixes may write into one folder.
std::filesystem::path KeptFolderOfTest(std::string_view kind);

/// The program folder as scripts/in-desktop laid it out, in the same way as scripts/run lays it out for the user:
/// C:\KIV, from the build that KIV_PRESET names.
std::filesystem::path LaidOutProgramFolder();

class Installation
{
public:
    /// Runs the laid-out program folder itself, as a user of scripts/run does, instead of a copy of it.
    struct InPlace
    {
    };

    /// Copies the whole laid-out program folder as it is.
    Installation();
    explicit Installation(InPlace);
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    ~Installation();

    /// Also the data folder, since Wine's user is an administrator.
    std::filesystem::path ProgramFolder() const { return m_program; }
    std::filesystem::path DocumentsFolder() const { return m_root / "documents"; }
    std::filesystem::path SettingsFolder() const { return DocumentsFolder() / "Morvik" / "KIV"; }

    /// Gives the program simulated units (docs/rigs.md). A running program notices a changed rig.
    void WriteRig(std::string_view text) const;
    /// The same with a file of rigs/.
    void UseShippedRig(std::string_view name) const;
    std::filesystem::path RigFile() const { return m_root / "rig.ini"; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_program;
};

/// A file's bytes, even while the program is writing it; empty when it is missing.
std::string ContentsOf(const std::filesystem::path& file);

} // namespace kiv::test
