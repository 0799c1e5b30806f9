#include "system/harness/console.h"

#include "base/format.h"
#include "base/text.h"
#include "system/harness/installation.h"
#include "system/harness/wait.h"
#include "win/convert.h"
#include "win/handle.h"

#include <fstream>
#include <stdexcept>

namespace kiv::test
{

ConsoleRun RunConsole(std::wstring commandLine, const std::filesystem::path& folder, std::string_view input)
{
    static int s_runs = 0;
    ++s_runs;
    const auto output = folder / Format("console-output-%d.txt", s_runs);
    const auto inputFile = folder / Format("console-input-%d.txt", s_runs);
    std::ofstream(inputFile, std::ios::binary) << input;
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof inherited, .bInheritHandle = TRUE};
    const win::Handle outputHandle(
        CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr));
    const win::Handle inputHandle(
        CreateFileW(inputFile.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdOutput = startup.hStdError = outputHandle;
    startup.hStdInput = inputHandle;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                        &startup, &started))
        throw std::runtime_error("cannot start " + win::FromWide(commandLine));
    const win::Handle process(started.hProcess);
    const win::Handle thread(started.hThread);
    WaitUntil("the console program's end", [&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; });
    ConsoleRun run;
    GetExitCodeProcess(process, &run.exitCode);
    run.output = ReplaceAll(ContentsOf(output), "\r\n", "\n");
    return run;
}

} // namespace kiv::test
