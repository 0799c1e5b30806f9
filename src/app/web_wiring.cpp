#include "app/web_wiring.h"

#include "app/kiv_dlg.h"
#include "base/format.h"
#include "base/text.h"
#include "instrument/wo_sys.h"
#include "remote/web/web_root.h"
#include "win/convert.h"

namespace kiv
{
namespace
{

// The companion programs find the window of the process that started them by this title.
constexpr std::string_view kServerTitle = "KIV TCP/IP Server";
constexpr std::string_view kWebRootName = "MiniWeb";

} // namespace

WebWiring::WebWiring(CKivDlg& main) : m_main(main)
{
    RouteMessages();
}

void WebWiring::RouteMessages()
{
    Routes& routes = m_main.m_routes;
    routes.OnMessage(UM_WEB_ACTION, [this](const win::Message& message) -> win::Reply {
        return OnRemoteAction(message.wParam, message.lParam);
    });
    routes.OnMessage(UM_CGI_COMMAND, [this](const win::Message& message) -> win::Reply {
        return OnCgiCommand(reinterpret_cast<HANDLE>(message.wParam), reinterpret_cast<HANDLE>(message.lParam));
    });
    routes.OnTimer(TIMER_CLIENT_POLL, [this] { OnClientPoll(); });
}

std::filesystem::path WebWiring::WebRoot() const
{
    return m_main.m_instrument.files.g_szDataFolder / kWebRootName;
}

void WebWiring::OnInitDialog()
{
    web::WriteWebRoot(WebRoot());
}

void WebWiring::OnDestroy()
{
    if (m_main.m_instrument.remote.IsClient())
    {
        m_main.m_instrument.remote.m_fClientOn = false;
        PopLocalState();
    }
    StopWebServer();
    m_server.reset();
}

bool WebWiring::InitWebServer()
{
    if (!m_main.m_process.g_fSocketsReady)
        return false;
    std::array<char, 256> name{};
    if (gethostname(name.data(), static_cast<int>(name.size() - 1)) == 0)
        m_strHostName = name.data();
    else
    {
        std::array<wchar_t, MAX_COMPUTERNAME_LENGTH + 1> computer{};
        DWORD length = static_cast<DWORD>(computer.size());
        GetComputerNameW(computer.data(), &length);
        m_strHostName = ToLower(win::FromWide(computer.data()));
    }
    m_site.serverName = m_strHostName;
    m_site.root = win::FromWide(std::filesystem::absolute(WebRoot()).wstring());
    while (m_site.root.ends_with('\\'))
        m_site.root.pop_back();
    return true;
}

bool WebWiring::StartWebServer()
{
    StopWebServer();
    if (!m_server)
        m_server.emplace();
    m_site.port = m_main.m_instrument.remote.m_iWebPort;
    switch (m_server->Start(m_site))
    {
    case web::ServerStart::Running:
        m_strSavedTitle = m_main.Text();
        m_main.SetText(kServerTitle);
        return true;
    case web::ServerStart::CannotCreate:
        m_main.m_shell.ShowMessage(woSys::LoadText(TextId::CannotStartServer), BoxStyle::Error);
        return false;
    case web::ServerStart::PortInUse:
        m_main.m_shell.ShowMessage(FormatRuntime(woSys::LoadText(TextId::PortInUse), m_site.port), BoxStyle::Error);
        return false;
    case web::ServerStart::CannotListen:
        m_main.m_shell.ShowMessage(FormatRuntime(woSys::LoadText(TextId::CannotListen), m_site.port), BoxStyle::Error);
        return false;
    }
    return false;
}

void WebWiring::StopWebServer()
{
    if (!m_server || !m_server->IsRunning())
        return;
    m_server->Stop();
    m_main.SetText(m_strSavedTitle);
}

} // namespace kiv
