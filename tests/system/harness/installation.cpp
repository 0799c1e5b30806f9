#include "system/harness/installation.h"

#include "base/file.h"
#include "base/format.h"
#include "system/harness/wait.h"

#include <cstdlib>
#include <windows.h>

namespace kiv::test
{
namespace
{

std::string_view DefaultPreset()
{
    const char* preset = std::getenv("KIV_PRESET");
    return preset ? preset : "win64";
}

} // namespace

std::filesystem::path ProjectFolder()
{
    return std::filesystem::path(_wgetenv(L"KIV_PROJECT")).make_preferred();
}

Installation::Installation(std::string_view preset)
{
    static int count = 0;
    m_root = Format("C:\\kiv-%u-%d", GetCurrentProcessId(), ++count);
    std::filesystem::create_directories(DocumentsFolder());
    std::filesystem::create_directories(ProgramFolder());

    const auto built = ProjectFolder() / "build" / (preset.empty() ? DefaultPreset() : preset) / "bin";
    for (const auto& entry : std::filesystem::directory_iterator(built))
    {
        if (entry.path().extension() == ".exe" || entry.path().extension() == ".dll" ||
            entry.path().extension() == ".DLL")
            CopyFileW(entry.path().c_str(), (ProgramFolder() / entry.path().filename()).c_str(), FALSE);
    }
}

Installation::~Installation()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void Installation::WriteRig(std::string_view text) const
{
    // The replacement fails for as long as the library has the old file open.
    WaitUntil("the rig to be written", [&] { return WriteWholeFile(RigFile(), text); });
}

void Installation::UseShippedRig(std::string_view name) const
{
    WriteRig(ReadWholeText(ProjectFolder() / "rigs" / name).value());
}

std::string ContentsOf(const std::filesystem::path& file)
{
    return ReadWholeText(file).value_or("");
}

} // namespace kiv::test
