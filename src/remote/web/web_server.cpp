#include "remote/web/web_server.h"

#include "base/local_time.h"
#include "base/text.h"
#include "instrument/messages.h"
#include "remote/core/web/cgi_environment.h"
#include "remote/core/web/folder_listing.h"
#include "remote/core/web/http_request.h"
#include "remote/core/web/http_response.h"
#include "remote/core/web/response_plan.h"
#include "remote/web/web_files.h"
#include "win/convert.h"

#include <array>

namespace kiv::web
{
namespace
{

constexpr UINT kListenerMessage = WM_APP + 1;
constexpr UINT kSocketMessage = WM_APP + 2;
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleCheckMs = 5'000;
constexpr std::size_t kReceiveBytes = 4096;
constexpr DWORD kFilePartBytes = 64 * 1024;
constexpr std::size_t kMaxCgiHeadBytes = 64 * 1024;
constexpr int kAddressInUse = WSAEADDRINUSE;

enum Status
{
    kOk = 200,
    kRedirection = 302,
    kInternalError = 500,
    kUnavailable = 503,
};

HttpTime Now()
{
    return SecondsNow();
}

} // namespace

/// One accepted connection: it reads one request, answers it and closes.
class CRequestSocket
{
public:
    CRequestSocket(win::Socket socket, const Site& site, LPARAM id, HWND window)
        : m_socket(std::move(socket)), m_site(site), m_id(id), m_window(window), m_lastActivity(GetTickCount())
    {
        sockaddr_in peer{};
        int length = sizeof(peer);
        if (getpeername(m_socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0)
            m_clientAddress = inet_ntoa(peer.sin_addr);
    }

    ~CRequestSocket()
    {
        if (m_cgi)
            m_cgi->Cancel();
    }

    LPARAM Id() const { return m_id; }
    bool IsClosed() const { return m_closed; }
    const CgiRun* Cgi() const { return m_cgi.get(); }
    bool IsIdleSince(DWORD now) const { return !m_cgi && now - m_lastActivity > WebServer::kRequestTimeoutMs; }

    void OnReceive()
    {
        std::array<char, kReceiveBytes> bytes{};
        const int received = recv(m_socket, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (received <= 0)
        {
            if (received == 0 || WSAGetLastError() != WSAEWOULDBLOCK)
                m_closed = !m_reader.IsComplete();
            return;
        }
        m_lastActivity = GetTickCount();
        if (m_reader.IsComplete())
            return; // one request per connection
        m_reader.Feed(std::span(bytes.data(), static_cast<std::size_t>(received)));
        if (m_reader.IsComplete())
            StartResponse();
    }

    void OnSend()
    {
        while (!m_closed && m_responding && !m_cgi)
        {
            if (m_sent == m_out.size() && !ReadFilePart())
            {
                shutdown(m_socket, SD_BOTH);
                m_closed = true;
                return;
            }
            const int sent = send(m_socket, m_out.data() + m_sent, static_cast<int>(m_out.size() - m_sent), 0);
            if (sent == SOCKET_ERROR)
            {
                if (WSAGetLastError() != WSAEWOULDBLOCK)
                    m_closed = true;
                return;
            }
            m_sent += static_cast<std::size_t>(sent);
            m_lastActivity = GetTickCount();
        }
    }

    void OnPeerClosed() { m_closed = true; }

    void CgiDone(bool ran)
    {
        m_cgi.reset();
        if (!ran)
        {
            m_file.Reset();
            SendStatus(kInternalError);
        }
        else
            SendCgiOutput();
        m_responding = true;
        OnSend();
    }

private:
    const HttpRequest& Request() const { return m_reader.Request(); }

    void StartResponse()
    {
        m_responding = true;
        if (const auto refusal = m_reader.Refusal())
            SendStatus(*refusal);
        else
            Respond();
        if (!m_cgi)
            OnSend();
    }

    void Respond()
    {
        ResponsePlan plan = PlanResponse(m_site, Request(), DiskFiles());
        if (const auto* refused = std::get_if<Refused>(&plan))
            return SendStatus(refused->status);
        if (const auto* redirect = std::get_if<Redirect>(&plan))
        {
            StartStatus(StatusText(kRedirection));
            m_out += HeaderLine("Location", redirect->location) + "\r\n";
            return;
        }
        if (auto* program = std::get_if<RunProgram>(&plan))
        {
            m_target = std::move(program->target);
            return StartCgi();
        }
        if (auto* folder = std::get_if<SendFolder>(&plan))
        {
            m_target = std::move(folder->target);
            StartStatus(StatusText(kOk));
            m_out += "\r\n";
            if (WantsBody(Request()))
                ListFolder();
            return;
        }
        m_target = std::move(std::get<SendFile>(plan).target);
        SendFileHeaders();
        if (!WantsBody(Request()))
            m_file.Reset();
    }

    void StartStatus(std::string_view text) { m_out += StatusHead(text, Now()); }

    void SendStatus(int code)
    {
        StartStatus(StatusText(code));
        m_out += "\r\n";
    }

    // The file's own parts follow as the connection can take them (ReadFilePart).
    void SendFileHeaders()
    {
        m_file = win::OwnFile(CreateFileW(win::ToWide(m_target.fullPath).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!m_file)
            return SendStatus(kUnavailable);
        FILETIME written{};
        const std::optional<HttpTime> lastWrite =
            GetFileTime(m_file, nullptr, nullptr, &written) ? std::optional(ToHttpTime(written)) : std::nullopt;
        const int status = FileStatus(Request(), lastWrite);
        if (status != kOk)
        {
            m_file.Reset();
            return SendStatus(status);
        }
        LARGE_INTEGER size{};
        GetFileSizeEx(m_file, &size);
        StartStatus(StatusText(kOk));
        if (const auto type = ContentTypeOf(m_target.fullPath))
            m_out += HeaderLine("Content-type", *type);
        m_out += HeaderLine("Content-length", std::to_string(size.QuadPart));
        if (lastWrite)
            m_out += HeaderLine("Last-Modified", FormatHttpDate(*lastWrite));
        m_out += "\r\n";
    }

    void ListFolder()
    {
        const std::vector<FolderEntry> entries = ReadFolder(m_target.fullPath);
        m_out += web::ListFolder({.serverName = m_site.serverName, .url = Request().url, .entries = entries});
    }

    // The next part of the file in place of what was sent; false when nothing is left to send.
    bool ReadFilePart()
    {
        m_out.clear();
        m_sent = 0;
        if (!m_file)
            return false;
        m_out.resize(kFilePartBytes);
        DWORD read = 0;
        if (!ReadFile(m_file, m_out.data(), kFilePartBytes, &read, nullptr))
            read = 0;
        m_out.resize(read);
        if (read < kFilePartBytes)
            m_file.Reset(); // what was read is still sent
        return read > 0;
    }

    void StartCgi()
    {
        std::array<wchar_t, MAX_PATH + 1> folder{};
        std::array<wchar_t, MAX_PATH + 1> name{};
        if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
            GetTempFileNameW(folder.data(), L"CGI", 0, name.data()) == 0)
            return SendStatus(kInternalError);
        m_file = win::OwnFile(CreateFileW(
            name.data(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!m_file)
        {
            DeleteFileW(name.data());
            return SendStatus(kInternalError);
        }
        const CgiCall call{.site = m_site, .request = Request(), .target = m_target, .clientAddress = m_clientAddress};
        CgiProgram program{.application = m_target.fullPath,
                           .commandLine = CgiCommandLine(call),
                           .workingFolder = CgiWorkingFolder(m_target),
                           .environment = CgiEnvironment(call).BuildEnvBlock(),
                           .body = Request().body};
        m_cgi = CgiRun::Start(std::move(program), m_file, {m_window, UM_HTTP_REQUEST_DONE, m_id});
        if (!m_cgi)
        {
            m_file.Reset();
            SendStatus(kInternalError);
        }
    }

    void SendCgiOutput()
    {
        FlushFileBuffers(m_file);
        SetFilePointer(m_file, 0, nullptr, FILE_BEGIN);
        std::string start(kMaxCgiHeadBytes, '\0');
        DWORD read = 0;
        if (!ReadFile(m_file, start.data(), static_cast<DWORD>(start.size()), &read, nullptr))
            read = 0;
        start.resize(read);
        const CgiHead head = ParseCgiHead(start);
        StartStatus(head.statusText.value_or(std::string(StatusText(kOk))));
        m_out += head.headerLines + "\r\n";
        if (!WantsBody(Request()))
            return m_file.Reset();
        LARGE_INTEGER offset{};
        offset.QuadPart = static_cast<LONGLONG>(head.bodyOffset);
        SetFilePointerEx(m_file, offset, nullptr, FILE_BEGIN);
    }

    win::Socket m_socket;
    const Site& m_site;
    LPARAM m_id;
    HWND m_window;
    std::string m_clientAddress;
    RequestReader m_reader;
    UrlTarget m_target;
    std::string m_out;
    std::size_t m_sent = 0;
    win::Handle m_file;
    std::shared_ptr<CgiRun> m_cgi;
    bool m_responding = false;
    bool m_closed = false;
    DWORD m_lastActivity;
};

WebServer::WebServer()
{
    Create({.style = WS_POPUP});
}

WebServer::~WebServer()
{
    Stop();
    m_connections.clear();
}

ServerStart WebServer::Start(const Site& site)
{
    Stop();
    m_site = site;
    m_listener = win::Socket(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!m_listener.IsValid())
        return ServerStart::CannotCreate;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<u_short>(site.port));
    // A backlog as long as the system allows, so that a burst of clients is queued rather than refused.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        WSAAsyncSelect(m_listener, Hwnd(), kListenerMessage, FD_ACCEPT) == 0 && listen(m_listener, SOMAXCONN) == 0)
    {
        SetTimer(Hwnd(), kIdleTimer, kIdleCheckMs, nullptr);
        return ServerStart::Running;
    }
    const bool inUse = WSAGetLastError() == kAddressInUse;
    Stop();
    return inUse ? ServerStart::PortInUse : ServerStart::CannotListen;
}

void WebServer::Stop()
{
    m_listener.Reset();
}

bool WebServer::IsCgiPair(HANDLE output, HANDLE input) const
{
    for (const auto& [socket, connection] : m_connections)
        if (connection->Cgi() && connection->Cgi()->IsStandardPair(output, input))
            return true;
    return false;
}

win::Reply WebServer::OnMessage(const win::Message& message)
{
    switch (message.id)
    {
    case kListenerMessage:
        OnListenerEvent(WSAGETSELECTEVENT(message.lParam));
        return 0;
    case kSocketMessage:
        OnConnectionEvent(static_cast<SOCKET>(message.wParam), WSAGETSELECTEVENT(message.lParam),
                          WSAGETSELECTERROR(message.lParam));
        return 0;
    case UM_HTTP_REQUEST_DONE:
        OnSocketRelay(message.lParam, message.wParam != 0);
        return 0;
    case WM_TIMER:
        DropIdleConnections();
        return 0;
    default:
        return Window::OnMessage(message);
    }
}

void WebServer::OnListenerEvent(int event)
{
    if (event != FD_ACCEPT || !m_listener.IsValid())
        return;
    win::Socket accepted(accept(m_listener, nullptr, nullptr));
    if (!accepted.IsValid() || WSAAsyncSelect(accepted, Hwnd(), kSocketMessage, FD_READ | FD_WRITE | FD_CLOSE) != 0)
        return;
    const SOCKET key = accepted;
    m_connections[key] = std::make_unique<CRequestSocket>(std::move(accepted), m_site, m_nextId++, Hwnd());
}

void WebServer::OnConnectionEvent(SOCKET socket, int event, int error)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    CRequestSocket& connection = *found->second;
    if (error != 0 && event != FD_CLOSE)
        connection.OnPeerClosed();
    else if (event == FD_READ)
        connection.OnReceive();
    else if (event == FD_WRITE)
        connection.OnSend();
    else if (event == FD_CLOSE)
        connection.OnPeerClosed();
    if (connection.IsClosed())
        Remove(socket);
}

void WebServer::OnSocketRelay(LPARAM id, bool ran)
{
    for (auto& [socket, connection] : m_connections)
    {
        if (connection->Id() != id)
            continue;
        connection->CgiDone(ran);
        if (connection->IsClosed())
            Remove(socket);
        return;
    }
}

void WebServer::DropIdleConnections()
{
    const DWORD now = GetTickCount();
    std::erase_if(m_connections, [now](const auto& entry) { return entry.second->IsIdleSince(now); });
}

void WebServer::Remove(SOCKET socket)
{
    m_connections.erase(socket);
}

} // namespace kiv::web
