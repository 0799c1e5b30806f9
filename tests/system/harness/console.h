// Running a console program, such as the bridge or a batch file, to its end and reading what it printed.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::test
{

struct ConsoleRun
{
    DWORD exitCode = 0;
    std::string output; ///< both streams, with "\n" line ends
};

/// Runs `commandLine` in `folder` with `input` on its standard input, and waits for its end. The files that carry
/// the streams are left in `folder`.
ConsoleRun RunConsole(std::wstring commandLine, const std::filesystem::path& folder, std::string_view input = {});

} // namespace kiv::test
