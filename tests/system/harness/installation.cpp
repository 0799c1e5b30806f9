#include "system/harness/installation.h"

#include "base/file.h"
#include "base/format.h"
#include "system/harness/wait.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <windows.h>

namespace kiv::test
{
namespace
{

std::filesystem::path FreshRoot()
{
    static int count = 0;
    return Format("C:\\kiv-%u-%d", GetCurrentProcessId(), ++count);
}

// File by file with the system's own copy, as an installer would.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from))
    {
        const auto target = to / entry.path().filename();
        if (entry.is_directory())
            CopyFolder(entry.path(), target);
        else if (!CopyFileW(entry.path().c_str(), target.c_str(), FALSE))
        {
            const DWORD error = GetLastError();
            throw std::runtime_error(Format("cannot copy %s: error %lu", entry.path().string(), error));
        }
    }
}

} // namespace

std::filesystem::path ProjectFolder()
{
    return std::filesystem::path(_wgetenv(L"KIV_PROJECT")).make_preferred();
}

std::filesystem::path TestProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return std::filesystem::path(path).parent_path();
}

std::filesystem::path ScreenshotFolder()
{
    return TestProgramFolder().parent_path() / "screenshots";
}

bool KeepFile(const std::filesystem::path& name, std::string_view bytes)
{
    const std::filesystem::path folder = ScreenshotFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / name;
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush())
            return false;
    }
    return MoveFileExW(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::filesystem::path KeptFolderOfTest(std::string_view kind)
{
    const auto& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string name = Format("%s.%s", test.test_suite_name(), test.name());
    std::ranges::replace(name, '/', '-');
    const std::filesystem::path folder = ScreenshotFolder() / std::string(kind) / name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path LaidOutProgramFolder()
{
    const std::filesystem::path folder = "C:\\KIV";
    DWORD kind = 0;
    if (!GetBinaryTypeW((folder / "KIV.exe").c_str(), &kind))
        throw std::runtime_error("the program is not laid out in C:\\KIV: run the tests with scripts/test");
    // The tests reach into the program's memory and load their stand-ins into it, so both must be of one width.
    constexpr DWORD kOwnKind = sizeof(void*) == 8 ? SCS_64BIT_BINARY : SCS_32BIT_BINARY;
    if (kind != kOwnKind)
        throw std::runtime_error(Format("the program laid out in C:\\KIV is %d-bit, these tests are %d-bit",
                                        kind == SCS_64BIT_BINARY ? 64 : 32, kOwnKind == SCS_64BIT_BINARY ? 64 : 32));
    return folder;
}

Installation::Installation() : m_root(FreshRoot()), m_program(m_root / "program")
{
    std::filesystem::create_directories(DocumentsFolder());
    CopyFolder(LaidOutProgramFolder(), m_program);
}

Installation::Installation(InPlace) : m_root(FreshRoot()), m_program(LaidOutProgramFolder())
{
    std::filesystem::create_directories(DocumentsFolder());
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
