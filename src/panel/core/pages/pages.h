// Fills the side panel from the page descriptions, and hands presses to their items.
#pragma once

#include "panel/core/pages/page.h"

namespace kiv
{

inline constexpr int kPanelPageCount = 8;

/// See Panel::BuildPanelPage.
void BuildPanelPage(const PanelContext& panel, PanelPage page);

/// The handler of a page. A negative item runs only the page's common ending.
void PressItem(const PanelContext& panel, PanelPage page, int item, const Press& press);

template <typename Item>
void PressItem(const PanelContext& panel, PanelPage page, Item item, const Press& press)
{
    PressItem(panel, page, static_cast<int>(item), press);
}

/// A press on item 0..9 of the page shown.
void OnFuncListItem(const PanelContext& panel, int item, Button button);

} // namespace kiv
