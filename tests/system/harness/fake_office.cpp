#include "system/harness/fake_office.h"

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "system/harness/wait.h"
#include "win/convert.h"

#include <windows.h>

namespace kiv::test
{
namespace
{

/// The class identifiers that the stand-in answers to.
std::string ClassOf(std::string_view application)
{
    return application == "Word" ? "{6B2D1E70-0C55-4A0B-9E55-4B4956570001}" : "{6B2D1E70-0C55-4A0B-9E55-4B4956570002}";
}

void SetDefault(const std::string& key, std::string_view name, const std::string& value)
{
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, win::ToWide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot register " + key);
    const std::wstring text = win::ToWide(value);
    RegSetValueExW(opened, name.empty() ? nullptr : win::ToWide(name).c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(opened);
}

} // namespace

FakeOffice::FakeOffice(const Installation& installation, std::initializer_list<std::string_view> applications,
                       std::string_view settings)
    : m_folder(installation.DocumentsFolder().parent_path() / "office")
{
    std::filesystem::create_directories(m_folder);
    const auto dll = m_folder / "fake_office.dll";
    std::filesystem::copy_file(TestProgramFolder() / "fake_office.dll", dll,
                               std::filesystem::copy_options::overwrite_existing);
    if (!WriteWholeFile(m_folder / "fake_office.ini", settings))
        throw std::runtime_error("cannot write the stand-in's settings");
    for (const std::string_view application : applications)
    {
        const std::string progId = std::string(application) + ".Application";
        SetDefault(progId + "\\CLSID", {}, ClassOf(application));
        SetDefault("CLSID\\" + ClassOf(application) + "\\InprocServer32", {}, dll.string());
        SetDefault("CLSID\\" + ClassOf(application) + "\\InprocServer32", "ThreadingModel", "Both");
        m_registered.push_back(progId);
    }
}

FakeOffice::~FakeOffice()
{
    for (const std::string& progId : m_registered)
        RegDeleteTreeW(HKEY_CLASSES_ROOT, win::ToWide(progId).c_str());
}

std::vector<std::string> FakeOffice::Calls() const
{
    std::vector<std::string> lines;
    const std::string log = ContentsOf(m_folder / "fake_office.log");
    for (std::string_view rest = log; !rest.empty();)
    {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
}

std::vector<std::string> FakeOffice::CallsTo(std::string_view application, std::string_view kind, unsigned dispid) const
{
    const std::string wanted = Format(" %s 0x%X", kind, dispid);
    std::vector<std::string> found;
    for (const std::string& line : Calls())
    {
        const std::size_t at = line.find(wanted);
        const bool whole =
            at != std::string::npos && (at + wanted.size() == line.size() || line[at + wanted.size()] == ' ');
        if (line.starts_with(application) && whole)
            found.push_back(line);
    }
    return found;
}

void FakeOffice::WaitUntilAllReleased(std::string_view application) const
{
    WaitUntil(Format("%s to be let go", application), [&] {
        const std::vector<std::string> lines = Calls();
        const std::string prefix = std::string(application) + " released ";
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            if (line->starts_with(prefix))
                return line->ends_with(" live 0");
        return false;
    });
}

} // namespace kiv::test
