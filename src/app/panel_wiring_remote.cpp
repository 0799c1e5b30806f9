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
    return false;
}

void PanelWiring::StopWebServer() {}

void PanelWiring::PushLocalState() {}

void PanelWiring::PopLocalState() {}

void PanelWiring::SendServerRequest(std::string_view /*request*/) {}

} // namespace kiv
