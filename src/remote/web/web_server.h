// The built-in HTTP/1.0 server. Every socket is asynchronous and notifies a hidden window of this thread, so the
// server runs beside the user interface; only CGI programs have workers (cgi_process.h).
#pragma once

#include "remote/core/web/url_map.h"
#include "remote/web/cgi_process.h"
#include "win/socket.h"
#include "win/window.h"

#include <map>
#include <memory>

namespace kiv::web
{

class CRequestSocket;

enum class ServerStart
{
    Running,
    CannotCreate,
    PortInUse,
    CannotListen,
};

class WebServer : private win::Window
{
public:
    WebServer();
    ~WebServer() override;

    /// Listens on the site's port on every local address.
    ServerStart Start(const Site& site);
    /// Stops listening. Connections already accepted end on their own.
    void Stop();
    bool IsRunning() const { return m_listener.IsValid(); }

    /// True while a CGI program that this server started runs with these standard handles.
    bool IsCgiPair(HANDLE output, HANDLE input) const;

    /// How long a client may take to send its whole request.
    static constexpr int kRequestTimeoutMs = 30'000;

private:
    win::Reply OnMessage(const win::Message& message) override;
    void OnListenerEvent(int event);
    void OnConnectionEvent(SOCKET socket, int event, int error);
    void OnSocketRelay(LPARAM id, bool ran);
    void DropIdleConnections();
    void Remove(SOCKET socket);

    Site m_site;
    win::Socket m_listener;
    std::map<SOCKET, std::unique_ptr<CRequestSocket>> m_connections;
    LPARAM m_nextId = 1;
};

} // namespace kiv::web
