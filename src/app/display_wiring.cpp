#include "app/display_wiring.h"

#include "app/kiv_dlg.h"

namespace kiv
{
namespace
{

TraceSources SourcesOf(CKivDlg& main)
{
    return {main.m_analysis.fft, main.m_analysis.measurements, main.m_analysis.passFail, main.m_bus.Bridge(),
            main.m_LogMap};
}

} // namespace

DisplayWiring::DisplayWiring(CKivDlg& main)
    : Screen(main.m_instrument, main.m_shell, main.m_hardware, SourcesOf(main)), m_main(main)
{
    Routes& routes = main.m_routes;
    routes.OnMessage(WM_PAINT, [this] { Paint(); });
    // Every paint covers the whole client area, and erasing it first would flicker.
    routes.OnMessage(WM_ERASEBKGND, [] {});
    routes.OnMessage(WM_SIZE, [this](const win::Message& message) {
        if (message.wParam != SIZE_MINIMIZED)
            OnSize(m_main);
    });
    for (const UINT id : {WM_CTLCOLORSCROLLBAR, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC})
        routes.OnMessage(id, [this, id] { return win::Param(OnCtlColor(id)); });

    routes.OnMessage(UM_QUERY_PREVIEW, [this](const win::Message& message) {
        return win::Param<HDC>(message.wParam == 0 ? HDC{BackBuffer()} : nullptr);
    });
    routes.OnMessage(UM_BUILD_PASSFAIL_MASK, [this] {
        PassFailState& passFail = m_main.m_instrument.passFail;
        passFail.m_fPassFailMask = true;
        BuildPassFailMask(passFail.m_iPassFailRef);
        m_main.m_shell.Invalidate(m_main.m_instrument.layout.m_rcWave);
    });
}

void DisplayWiring::Paint()
{
    // The TRIGGER page shows a record time and a delay that change without a press.
    m_main.m_panel.Context().RebuildIfShown(PanelPage::Trigger);
    OnPaint(m_main);
}

} // namespace kiv
