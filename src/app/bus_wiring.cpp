#include "app/bus_wiring.h"

#include "app/kiv_dlg.h"

namespace kiv
{

BusWiring::BusWiring(CKivDlg& main) : m_main(main), m_bridge(main.m_instrument, main.m_shell, m_libraries.EntryPoints())
{
}

void BusWiring::UpdateReportWindow()
{
    // Also with the window hidden: the overlay of a stopped frame must follow new decode settings.
    m_bridge.DecodeFrame();
    m_main.m_shell.Send(UM_SHOW_REPORT);
    m_main.m_shell.InvalidateAll();
}

bool BusWiring::IsReportWindowShown() const
{
    return m_main.m_reportWindow.IsShown();
}

} // namespace kiv
