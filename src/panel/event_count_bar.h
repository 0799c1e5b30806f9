// The scroll bar that appears beside the side panel to set the B-Event trigger's count.
#pragma once

#include "panel/core/panel_context.h"
#include "win/controls.h"

namespace kiv
{

/// A view of the main window's scroll bar control; it keeps no state of its own.
class EventCountBar
{
public:
    EventCountBar(const PanelContext& panel, win::ScrollBar control) : m_panel(panel), m_sbEventCount(control) {}

    void Show() const;
    /// For a press of the pointer on the main window.
    void HideUnlessAt(Point point) const;
    /// WM_VSCROLL of the control; `request` is an SB_ code.
    void OnVScroll(int request) const;

private:
    const PanelContext& m_panel;
    win::ScrollBar m_sbEventCount;
};

} // namespace kiv
