#include "panel/core/panel.h"

#include "panel/core/commands.h"
#include "panel/core/pages/pages.h"
#include "panel/core/setting_steps.h"

namespace kiv
{

Panel::Panel(Instrument& instrument, Shell& shell, HardwareLibrary& hardware, const PanelHost& host)
    : m_context{instrument, shell, hardware, host}
{
}

void Panel::BuildPanelPage(PanelPage page)
{
    kiv::BuildPanelPage(m_context, page);
}

void Panel::BuildPanelPage()
{
    m_context.RebuildPage();
}

bool Panel::StepSetting(Scale scale, Step step)
{
    return kiv::StepSetting(m_context, scale, step);
}

void Panel::OnCommand(Command command, unsigned notification)
{
    kiv::OnCommand(m_context, command, notification);
}

void Panel::OnFuncListItem(int item, Button button)
{
    kiv::OnFuncListItem(m_context, item, button);
}

void Panel::OnTriggerItem(TriggerItem item, Choice choice)
{
    PressItem(m_context, PanelPage::Trigger, item, {.choice = choice});
}

void Panel::OnDisplayItem(DisplayItem item, Choice choice)
{
    PressItem(m_context, PanelPage::Display, item, {.choice = choice});
}

void Panel::OnCursorItem(CursorItem item, Button button)
{
    PressItem(m_context, PanelPage::Cursor, item, {.button = button});
}

void Panel::OnMeasureItem(MeasureItem item, Button button)
{
    PressItem(m_context, PanelPage::Measure, item, {.button = button});
}

void Panel::OnUtilityItem(UtilityItem item)
{
    PressItem(m_context, PanelPage::Utility, item, {});
}

void Panel::OnAcquireItem(AcquireItem item, Choice choice)
{
    PressItem(m_context, PanelPage::Acquire, item, {.choice = choice});
}

void Panel::OnDemoItem(DemoItem item, Button button)
{
    PressItem(m_context, PanelPage::Demo, item, {.button = button});
}

void Panel::OnSaveRecallItem(SaveRecallItem item, Button button, ShowPage show)
{
    PressItem(m_context, PanelPage::SaveRecall, item, {.button = button, .showsPage = show == ShowPage::Yes});
}

void Panel::SetRollMode(bool rolling)
{
    if (rolling)
        m_rollSwitch.Enter(m_context);
    else
        m_rollSwitch.Leave(m_context);
}

} // namespace kiv
