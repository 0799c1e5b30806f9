// A printer of Wine's own PostScript driver that writes every job into a file.
#pragma once

#include <filesystem>
#include <string>

namespace kiv::test
{

/// Installed and made the system's default for its life.
class TestPrinter
{
public:
    /// `output` receives the PostScript of the jobs.
    explicit TestPrinter(const std::filesystem::path& output);
    ~TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    bool IsInstalled() const { return m_installed; }
    static constexpr const wchar_t* kName = L"KIV Test Printer";

    /// Waits until a job has been written completely.
    std::string WaitForJob() const;

private:
    std::filesystem::path m_output;
    bool m_installed = false;
};

} // namespace kiv::test
