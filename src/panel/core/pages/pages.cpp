#include "panel/core/pages/pages.h"

#include "base/format.h"
#include "instrument/wo_sys.h"
#include "panel/core/acquisition_settings.h"
#include "panel/core/setting_steps.h"

#include <algorithm>

namespace kiv
{
namespace
{

PanelPage KnownPage(PanelPage page)
{
    return page >= PanelPage::Trigger && page <= PanelPage::Demo ? page : PanelPage::Trigger;
}

const PageDescription& DescriptionOf(PanelPage page)
{
    static constexpr std::array<const PageDescription*, kPanelPageCount> kPages{
        &kTriggerPage, &kDisplayPage,    &kCursorPage,  &kMeasurePage,
        &kUtilityPage, &kSaveRecallPage, &kAcquirePage, &kDemoPage,
    };
    return *kPages[static_cast<int>(KnownPage(page))];
}

int FirstItemShown(const PanelState& state)
{
    const PageDescription& page = DescriptionOf(state.iFlowFunc);
    return page.firstItem != nullptr ? page.firstItem(state) : 0;
}

void Act(const PanelContext& panel, const PageDescription& page, int item, const Press& press)
{
    const auto row = std::ranges::find(page.items, item, &ItemRow::number);
    if (row != page.items.end() && row->press != nullptr)
        row->press(panel, press);
    if (page.afterPress != nullptr)
        page.afterPress(panel, item);
}

} // namespace

void BuildPanelPage(const PanelContext& panel, PanelPage page)
{
    page = KnownPage(page);
    if (!panel.IsOnUiThread())
    {
        panel.shell.Post(UM_SET_MODE, static_cast<std::intptr_t>(page), true);
        return;
    }

    PanelState& state = panel.instrument.panel;
    state.iFlowFunc = page;
    state.m_strPanelTitle = woSys::LoadText(TextId::TriggerTitle + static_cast<int>(page));
    state.items.fill({});
    const int first = FirstItemShown(state);
    for (const ItemRow& row : DescriptionOf(page).items)
    {
        if (row.number >= first && row.number < first + kPanelItemCount)
            state.items[row.number - first] = row.show(panel);
    }
}

void PressItem(const PanelContext& panel, PanelPage page, int item, const Press& press)
{
    const PageDescription& description = DescriptionOf(page);
    if (item >= 0)
    {
        if (IsPanelItemEnabled(panel.instrument, page, item))
            Act(panel, description, item, press);
        if (press.showsPage)
            BuildPanelPage(panel, page);
    }
    if (description.sendsTriggerRecord)
        SendAcquisitionSettings(panel);
}

void OnFuncListItem(const PanelContext& panel, int item, Button button)
{
    panel.Mirror(Format("KIV=7 %d %d", item, button == Button::Right));
    const PanelState& state = panel.instrument.panel;
    PressItem(panel, state.iFlowFunc, FirstItemShown(state) + item, {.button = button});
    ResendVerticalScales(panel);
    panel.Repaint();
}

} // namespace kiv
