#include "panel/core/panel_context.h"

#include "instrument/view_geometry.h"
#include "panel/core/pages/pages.h"

namespace kiv
{

void PanelContext::Repaint() const
{
    shell.InvalidateAll();
    if (IsOnUiThread())
        shell.UpdateNow();
}

// The cells belong to the user-interface thread, which paints them. So does the choice of the page shown.
void PanelContext::RebuildPage() const
{
    if (IsOnUiThread())
        BuildPanelPage(*this, instrument.panel.iFlowFunc);
    else
        shell.Post(UM_SET_MODE, kShownPage, true);
}

void PanelContext::RebuildIfShown(PanelPage page) const
{
    if (!IsOnUiThread() || instrument.panel.iFlowFunc == page)
        RebuildPage();
}

void PanelContext::SelectCurrentChannel() const
{
    SetViewMode(instrument, shell, Selection::Channel(instrument.channels.iCurCh));
}

void PanelContext::Mirror(std::string_view request) const
{
    if (instrument.remote.IsClient())
        host.remote.SendServerRequest(request);
}

void PanelContext::EndPress() const
{
    host.window.ReleasePointer();
    instrument.pointer.m_iDragMode = DragMode::None;
    shell.Invalidate(instrument.pointer.m_rcPressed);
}

} // namespace kiv
