#include "panel/core/button_presses.h"

#include "display/core/skin_layout.h"

namespace kiv
{
namespace
{

unsigned NotificationOf(Button button)
{
    return button == Button::Left ? kNotifyLeftClick : kNotifyRightClick;
}

Rect ItemArea(const Layout& layout, int item)
{
    const Rect& label = layout.m_rcPanelCell[2 * item];
    return {label.left + 1, label.top + 1, label.right, layout.m_rcPanelCell[2 * item + 1].bottom};
}

void ShowPressed(const PanelContext& panel, DragMode mode, const Rect& area)
{
    panel.instrument.pointer.m_iDragMode = mode;
    panel.instrument.pointer.m_rcPressed = area;
    panel.shell.Invalidate(area);
    panel.shell.UpdateNow();
}

} // namespace

std::optional<int> PanelItemAt(const Layout& layout, Point point)
{
    for (int item = 0; item < kPanelItemCount; ++item)
    {
        if (ItemArea(layout, item).Contains(point))
            return item;
    }
    return std::nullopt;
}

bool PressPanelItem(const PanelContext& panel, Point point)
{
    const std::optional<int> item = PanelItemAt(panel.instrument.layout, point);
    if (item)
        ShowPressed(panel, DragMode::PanelItem + *item, ItemArea(panel.instrument.layout, *item));
    return item.has_value();
}

bool PressSkinButton(const PanelContext& panel, Point point, Button button)
{
    Instrument& instrument = panel.instrument;
    const SkinButton* key = SkinLayoutFor(instrument.layout.iWinSize).ButtonAt(point);
    if (key == nullptr || instrument.passFail.m_fPassFailOn ||
        (instrument.logger.m_fLoggerMode && key->command != Command::RunStop))
        return false;

    instrument.pointer.m_ptLast = point;
    panel.shell.PostCommand(key->command, NotificationOf(button));
    panel.shell.Invalidate(instrument.layout.m_rcScope);
    ShowPressed(panel, DragMode::SkinButton, key->area);
    return true;
}

bool ReleasePressedButton(const PanelContext& panel, Button button)
{
    const DragMode mode = panel.instrument.pointer.m_iDragMode;
    const int item = mode - DragMode::PanelItem;
    if (item >= 0 && item < kPanelItemCount)
        panel.shell.PostCommand(static_cast<Command>(static_cast<int>(Command::FirstPanelItem) + item),
                                NotificationOf(button));
    else if (mode == DragMode::SkinButton)
        panel.shell.Invalidate(panel.instrument.layout.m_rcScope);
    else
        return false;
    panel.EndPress();
    return true;
}

} // namespace kiv
