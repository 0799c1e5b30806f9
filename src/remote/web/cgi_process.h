// One run of a CGI program: a worker thread starts it hidden, feeds it the request body and waits for its end.
// The connection and the worker share the run; either may go first.
#pragma once

#include "win/handle.h"

#include <atomic>
#include <memory>
#include <string>
#include <windows.h>

namespace kiv::web
{

struct CgiProgram
{
    std::string application; ///< the program file, which is also the command line's first, quoted, word
    std::string commandLine;
    std::string workingFolder;
    std::string environment; ///< a block of NUL-ended texts
    std::string body;        ///< for the standard input
};

/// Where the worker reports the end: `message` is posted with wParam 1 when the program ran to its end, 0 when it
/// could not be started, and lParam the connection's id.
struct CgiReport
{
    HWND window;
    UINT message;
    LPARAM connection;
};

class CgiRun
{
public:
    /// Starts the worker. `output` receives the program's standard output and standard error; the run keeps a copy of
    /// its own. Null when the worker cannot be created.
    static std::shared_ptr<CgiRun> Start(CgiProgram program, HANDLE output, CgiReport report);

    /// The program is left running; the worker stops waiting for it and reports nothing.
    void Cancel();

    /// The values of the program's standard handles, which are also valid in this process while it runs.
    bool IsStandardPair(HANDLE output, HANDLE input) const;

private:
    CgiRun() = default;
    void CgiThreadProc(const CgiProgram& program, CgiReport report);
    bool Launch(const CgiProgram& program, win::Handle& process);
    bool FeedBody(const std::string& body, HANDLE process);

    win::Handle m_cancel;
    win::Handle m_output;   // the server's own handle to the output file, duplicated
    win::Handle m_childOut; // inheritable copies that the program receives
    win::Handle m_childIn;
    win::Handle m_pipeWriter; // the server's end of the program's standard input
    std::atomic<HANDLE> m_shownOut{nullptr};
    std::atomic<HANDLE> m_shownIn{nullptr};
};

} // namespace kiv::web
