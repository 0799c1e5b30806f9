#include "panel/event_count_bar.h"

#include <algorithm>

namespace kiv
{
namespace
{

std::optional<int> RequestedCount(const win::ScrollBar& bar, int request)
{
    constexpr int kPageStep = 10;
    switch (request)
    {
    case SB_LINEUP:
        return bar.Position() - 1;
    case SB_LINEDOWN:
        return bar.Position() + 1;
    case SB_PAGEUP:
        return bar.Position() - kPageStep;
    case SB_PAGEDOWN:
        return bar.Position() + kPageStep;
    case SB_THUMBTRACK:
        return bar.TrackPosition();
    default:
        return std::nullopt;
    }
}

} // namespace

void EventCountBar::Show() const
{
    Layout& layout = m_panel.instrument.layout;
    const Size size{GetSystemMetrics(SM_CXVSCROLL), layout.m_rcPanel.Height()};
    layout.m_rcEventCount = Rect::At({layout.m_rcPanel.right + 1, layout.m_rcPanel.top}, size);

    m_sbEventCount.Move(layout.m_rcEventCount);
    m_sbEventCount.SetRange(1, TriggerRecord::kMaxEventCount);
    m_sbEventCount.SetPosition(m_panel.instrument.KvTrig.bEventIndex + 1);
    m_sbEventCount.Show();
}

void EventCountBar::HideUnlessAt(Point point) const
{
    if (!m_panel.instrument.layout.m_rcEventCount.Contains(point))
        m_sbEventCount.Show(false);
}

void EventCountBar::OnVScroll(int request) const
{
    const std::optional<int> wanted = RequestedCount(m_sbEventCount, request);
    if (!wanted)
        return;
    const int count = std::clamp(*wanted, 1, TriggerRecord::kMaxEventCount);
    m_sbEventCount.SetPosition(count);
    m_panel.instrument.KvTrig.bEventIndex = count - 1;
    m_panel.RebuildPage();
    m_panel.Repaint();
}

} // namespace kiv
