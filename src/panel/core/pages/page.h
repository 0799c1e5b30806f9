// How a page of the side panel is described: a table of its items, each with what it shows and what a press does.
#pragma once

#include "panel/core/panel_context.h"
#include "panel/core/panel_items.h"

#include <algorithm>
#include <span>

namespace kiv
{

struct Press
{
    Button button = Button::Left;
    Choice choice = kAskUser;
    bool showsPage = true; ///< afterwards
};

using ShowItem = PanelItem (*)(const PanelContext&);
using ItemAction = void (*)(const PanelContext&, const Press&);

struct ItemRow
{
    template <typename Item>
    constexpr ItemRow(Item item, ShowItem showItem, ItemAction action = nullptr)
        : number(static_cast<int>(item)), show(showItem), press(action)
    {
    }

    int number;
    ShowItem show;
    ItemAction press;
};

struct PageDescription
{
    std::span<const ItemRow> items; ///< places without a row stay empty

    /// For a page with sub-pages: the number of the first item shown.
    int (*firstItem)(const PanelState&) = nullptr;
    /// Follows a press that was not locked out, also one on an empty place.
    void (*afterPress)(const PanelContext&, int item) = nullptr;
    /// Every call of the page's handler ends with SendAcquisitionSettings.
    bool sendsTriggerRecord = false;
};

extern const PageDescription kTriggerPage;
extern const PageDescription kDisplayPage;
extern const PageDescription kCursorPage;
extern const PageDescription kMeasurePage;
extern const PageDescription kUtilityPage;
extern const PageDescription kSaveRecallPage;
extern const PageDescription kAcquirePage;
extern const PageDescription kDemoPage;

/// The next of `count` values for the left button and the previous one for the right, going round.
template <typename Enum>
constexpr void Cycle(Enum& value, int count, Button button = Button::Left)
{
    const auto step = static_cast<unsigned>(button == Button::Left ? 1 : count - 1);
    value = static_cast<Enum>((static_cast<unsigned>(value) + step) % static_cast<unsigned>(count));
}

inline bool AnyLoaded(const References& references)
{
    return std::ranges::count(references.m_iRefState, RefState::Empty) < kRefSlotCount;
}

/// Refuses an action in roll mode also when it comes from elsewhere than the page, which IsPanelItemEnabled does not.
template <ItemAction action>
void UnlessRolling(const PanelContext& panel, const Press& press)
{
    if (!panel.instrument.roll.m_fRollMode)
        action(panel, press);
}

/// The action of an item that only opens a dialog.
template <PanelDialog dialog>
void OpenDialog(const PanelContext& panel, const Press&)
{
    panel.host.dialogs.Run(dialog);
}

} // namespace kiv
