#include "remote/web/cgi_process.h"

#include "instrument/threads.h"
#include "win/convert.h"

#include <mutex>
#include <vector>

namespace kiv::web
{
namespace
{

// Inheritable handles exist only between their creation and the start of the one program that is to receive them,
// so no other program that this process starts can inherit them.
std::mutex g_startLock;

// With many programs starting and ending at once, Wine now and then fails a start with an internal error (about one
// in several thousand, twenty at a time). That failure passes, as one for want of resources does, and a second try
// starts the program.
constexpr int kStartAttempts = 3;

bool IsPassingFailure(DWORD error)
{
    return error == ERROR_INTERNAL_ERROR || error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_NO_SYSTEM_RESOURCES;
}

bool StartProcess(const std::wstring& application, std::wstring commandLine, std::wstring environment,
                  const std::wstring& folder, STARTUPINFOW& startup, PROCESS_INFORMATION& started)
{
    for (int attempt = 1;; ++attempt)
    {
        if (CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                           CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                           environment.data(), folder.c_str(), &startup, &started))
            return true;
        if (attempt == kStartAttempts || !IsPassingFailure(GetLastError()))
            return false;
    }
}

SECURITY_ATTRIBUTES Inheritable()
{
    return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

std::wstring WideBlock(const std::string& block)
{
    return win::ToWide(block);
}

std::wstring PipeName(LPARAM connection)
{
    static std::atomic<unsigned> serial{0};
    return L"\\\\.\\pipe\\KivCgi-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(static_cast<long long>(connection)) + L"-" + std::to_wstring(++serial);
}

} // namespace

std::shared_ptr<CgiRun> CgiRun::Start(CgiProgram program, HANDLE output, CgiReport report)
{
    std::shared_ptr<CgiRun> run(new CgiRun);
    run->m_cancel.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    HANDLE copy = nullptr;
    if (!run->m_cancel ||
        !DuplicateHandle(GetCurrentProcess(), output, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    run->m_output.Reset(copy);
    try
    {
        StartThread([run, program = std::move(program), report] { run->CgiThreadProc(program, report); }).detach();
    }
    catch (const std::system_error&)
    {
        return nullptr;
    }
    return run;
}

void CgiRun::Cancel()
{
    m_shownOut = nullptr;
    m_shownIn = nullptr;
    SetEvent(m_cancel);
}

bool CgiRun::IsStandardPair(HANDLE output, HANDLE input) const
{
    return output != nullptr && output == m_shownOut.load() && input == m_shownIn.load();
}

void CgiRun::CgiThreadProc(const CgiProgram& program, CgiReport report)
{
    win::Handle process;
    const bool started = Launch(program, process);
    bool ended = false;
    if (started && FeedBody(program.body, process))
    {
        const HANDLE waits[] = {process, m_cancel};
        ended = WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0;
    }
    m_shownOut = nullptr;
    m_shownIn = nullptr;
    m_pipeWriter.Reset();
    m_childIn.Reset();
    m_childOut.Reset();
    m_output.Reset();
    if (WaitForSingleObject(m_cancel, 0) != WAIT_OBJECT_0 && (ended || !started))
        PostMessageW(report.window, report.message, ended ? 1 : 0, report.connection);
}

bool CgiRun::Launch(const CgiProgram& program, win::Handle& process)
{
    const std::wstring pipeName = PipeName(reinterpret_cast<LPARAM>(this));
    m_pipeWriter = win::OwnFile(
        CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                         PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 65536, 65536, 0, nullptr));
    if (!m_pipeWriter)
        return false;

    const std::lock_guard lock(g_startLock);
    SECURITY_ATTRIBUTES inherit = Inheritable();
    const HANDLE reader =
        CreateFileW(pipeName.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, &inherit, OPEN_EXISTING, 0, nullptr);
    if (reader == INVALID_HANDLE_VALUE)
        return false;
    m_childIn.Reset(reader);
    HANDLE output = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), m_output, GetCurrentProcess(), &output, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return false;
    m_childOut.Reset(output);

    STARTUPINFOEXW extended{};
    STARTUPINFOW& startup = extended.StartupInfo;
    startup.cb = sizeof(extended);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = m_childIn;
    startup.hStdOutput = m_childOut;
    startup.hStdError = m_childOut;

    // The program inherits these two handles and no others.
    HANDLE inherited[] = {m_childIn.Get(), m_childOut.Get()};
    SIZE_T listBytes = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listBytes);
    std::vector<std::uint8_t> list(listBytes);
    extended.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!InitializeProcThreadAttributeList(extended.lpAttributeList, 1, 0, &listBytes))
        return false;
    const bool listed = UpdateProcThreadAttribute(extended.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                  inherited, sizeof(inherited), nullptr, nullptr) != 0;

    const std::wstring application = win::ToWide(program.application);
    const std::wstring commandLine = win::ToWide(program.commandLine);
    const std::wstring environment = WideBlock(program.environment);
    const std::wstring folder = win::ToWide(program.workingFolder);
    // The program may ask for its answer before the start returns here.
    m_shownOut = m_childOut.Get();
    m_shownIn = m_childIn.Get();
    PROCESS_INFORMATION started{};
    const bool created = listed && StartProcess(application, commandLine, environment, folder, startup, started);
    DeleteProcThreadAttributeList(extended.lpAttributeList);
    if (!created)
    {
        m_shownOut = nullptr;
        m_shownIn = nullptr;
        return false;
    }
    const win::Handle thread(started.hThread); // not needed: the process handle is watched
    process.Reset(started.hProcess);
    return true;
}

// Writes the body and then closes the pipe, so that a program reading more than it was given sees its end. Gives
// false when the run was cancelled meanwhile.
bool CgiRun::FeedBody(const std::string& body, HANDLE process)
{
    const win::Handle written(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::size_t done = 0;
    while (done < body.size() && written)
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = written;
        const auto part = static_cast<DWORD>(std::min<std::size_t>(body.size() - done, 65536));
        DWORD bytes = 0;
        if (!WriteFile(m_pipeWriter, body.data() + done, part, &bytes, &overlapped))
        {
            if (GetLastError() != ERROR_IO_PENDING)
                break; // the program closed its input
            const HANDLE waits[] = {written, m_cancel, process};
            const DWORD woken = WaitForMultipleObjects(3, waits, FALSE, INFINITE);
            if (woken != WAIT_OBJECT_0)
            {
                CancelIo(m_pipeWriter);
                GetOverlappedResult(m_pipeWriter, &overlapped, &bytes, TRUE);
                if (woken == WAIT_OBJECT_0 + 1)
                    return false;
                break;
            }
            if (!GetOverlappedResult(m_pipeWriter, &overlapped, &bytes, FALSE))
                break;
        }
        done += bytes;
    }
    m_pipeWriter.Reset();
    return WaitForSingleObject(m_cancel, 0) != WAIT_OBJECT_0;
}

} // namespace kiv::web
