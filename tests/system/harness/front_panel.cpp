#include "system/harness/front_panel.h"

#include "display/core/skin_layout.h"
#include "instrument/screen_layout.h"
#include "system/harness/wait.h"

#include <algorithm>

namespace kiv::test
{

void FrontPanel::ClickButton(Command command, MouseButton button) const
{
    Click(m_main, SkinLayoutFor(kDefaultWinSize).AreaOf(command).Centre(), button);
}

// In demo mode the left button turns ACQUIRE into DEMO, and the right one does not.
void FrontPanel::ShowPage(PanelPage page) const
{
    if (page == PanelPage::Demo)
        ClickButton(Command::AcquirePage);
    else if (page == PanelPage::Acquire)
        ClickButton(Command::AcquirePage, MouseButton::Right);
    else
        ClickButton(static_cast<Command>(static_cast<int>(Command::TriggerPage) + static_cast<int>(page)));
}

void FrontPanel::ClickItem(int item, MouseButton button) const
{
    Click(m_main, ItemArea(item).Centre(), button);
}

win::WindowRef FrontPanel::List() const
{
    return WaitFor("a pop-up list", [&] {
        const std::vector<win::WindowRef> windows = m_program.Windows();
        const auto list = std::ranges::find_if(windows, [&](win::WindowRef window) {
            return GetWindow(window, GW_OWNER) == m_main.Hwnd() && ControlsOf(window).empty();
        });
        return list != windows.end() ? *list : win::WindowRef();
    });
}

void FrontPanel::ClickRow(int row, int rowCount) const
{
    const win::WindowRef list = List();
    const Size size = list.ClientRect().Extent();
    Click(list, {size.cx / 2, size.cy * (2 * row + 1) / (2 * rowCount)});
    WaitUntilGone(list);
    Settle(m_main);
}

void FrontPanel::Choose(int item, int row, int rowCount) const
{
    ClickItem(item);
    ClickRow(row, rowCount);
}

} // namespace kiv::test
