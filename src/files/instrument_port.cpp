#include "files/instrument_port.h"

#include <array>
#include <string>

namespace kiv
{
namespace
{

constexpr DWORD kQueueBytes = 1024;
constexpr DWORD kAnswerTimeoutMs = 1000;
constexpr DWORD kWriteMsPerByte = 2;
constexpr WORD kXonXoffLimit = 100;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr std::size_t kAnswerBytes = 128;

bool SetUp(HANDLE port)
{
    if (!SetCommMask(port, EV_RXCHAR) || !SetupComm(port, kQueueBytes, kQueueBytes))
        return false;
    PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);

    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = kAnswerTimeoutMs;
    timeouts.WriteTotalTimeoutMultiplier = kWriteMsPerByte;
    SetCommTimeouts(port, &timeouts);

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fInX = TRUE;
    dcb.fOutX = TRUE;
    dcb.XonChar = kXon;
    dcb.XoffChar = kXoff;
    dcb.XonLim = kXonXoffLimit;
    dcb.XoffLim = kXonXoffLimit;
    return SetCommState(port, &dcb) != FALSE;
}

// Waits for an overlapped transfer that the call may have left pending.
void Complete(HANDLE port, BOOL started, OVERLAPPED& overlapped)
{
    if (started || GetLastError() != ERROR_IO_PENDING)
        return;
    DWORD bytes = 0;
    while (!GetOverlappedResult(port, &overlapped, &bytes, TRUE) && GetLastError() == ERROR_IO_INCOMPLETE)
    {
    }
}

} // namespace

win::Handle OpenComPort(int port)
{
    if (port < 1 || port > 4)
        return {};
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(port);
    win::Handle handle = win::OwnFile(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                  FILE_FLAG_OVERLAPPED, nullptr));
    if (handle && !SetUp(handle))
        handle.Reset();
    return handle;
}

void SendInstrumentCommand(int port, std::string_view line)
{
    const win::Handle handle = OpenComPort(port);
    if (!handle || !SetCommMask(handle, EV_RXCHAR))
        return;
    const win::Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event)
        return;

    OVERLAPPED writing{};
    writing.hEvent = event;
    DWORD written = 0;
    Complete(handle, WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, &writing), writing);

    ResetEvent(event);
    OVERLAPPED reading{};
    reading.hEvent = event;
    std::array<char, kAnswerBytes> answer{};
    DWORD read = 0;
    Complete(handle, ReadFile(handle, answer.data(), static_cast<DWORD>(answer.size()), &read, &reading), reading);

    DWORD errors = 0;
    ClearCommError(handle, &errors, nullptr);
}

} // namespace kiv
