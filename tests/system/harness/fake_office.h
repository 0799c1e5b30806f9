// Word and Excel as the tests see them: a stand-in of ours, registered for this Wine prefix only, that logs every
// automation call.
#pragma once

#include "system/harness/installation.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::test
{

/// Registered for its life. `settings` are lines of fake_office.ini, such as "fail Excel 0x11C".
class FakeOffice
{
public:
    FakeOffice(const Installation& installation, std::initializer_list<std::string_view> applications,
               std::string_view settings = {});
    ~FakeOffice();
    FakeOffice(const FakeOffice&) = delete;
    FakeOffice& operator=(const FakeOffice&) = delete;

    /// One line per call, such as "Excel 3 call 0x11C \"C:\\a.xlsx\" 51 ...", and "Excel released 3 live 0".
    std::vector<std::string> Calls() const;
    /// The calls of one application with that dispatch identifier and kind ("get", "put" or "call").
    std::vector<std::string> CallsTo(std::string_view application, std::string_view kind, unsigned dispid) const;
    /// Waits until the application has been started and every one of its objects released again.
    void WaitUntilAllReleased(std::string_view application) const;

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_registered;
};

} // namespace kiv::test
