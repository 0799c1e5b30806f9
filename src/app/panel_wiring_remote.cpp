// What the front panel does with the command monitor, the web server and the remote viewer.

#include "app/kiv_dlg.h"

namespace kiv
{

void PanelWiring::ShowVisaMonitor(bool show)
{
    m_main.m_remote.ShowVisaMonitor(show);
}

// ---- The web ----

bool PanelWiring::StartWebServer()
{
    return m_main.m_web.InitWebServer() && m_main.m_web.StartWebServer();
}

void PanelWiring::StopWebServer()
{
    m_main.m_web.StopWebServer();
}

void PanelWiring::PushLocalState()
{
    m_main.m_web.PushLocalState();
}

void PanelWiring::PopLocalState()
{
    m_main.m_web.PopLocalState();
}

void PanelWiring::SendServerRequest(std::string_view request)
{
    m_main.m_web.SendServerRequest(request, WebWiring::RequestKind::Command);
}

} // namespace kiv
