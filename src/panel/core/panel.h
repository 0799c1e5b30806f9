// The front panel: the side panel's pages, the buttons and the setting steps. Pointer, keys, remote commands, setup
// recall and the web bridge all change the instrument through these operations.
#pragma once

#include "panel/core/panel_context.h"
#include "panel/core/panel_items.h"
#include "panel/core/roll_switch.h"

namespace kiv
{

/// Construct it on the user-interface thread. Workers may call BuildPanelPage, StepSetting, SetRollMode and the
/// handlers with an item of None, holding no lock; the page is then rebuilt through a posted message.
class Panel
{
public:
    Panel(Instrument& instrument, Shell& shell, HardwareLibrary& hardware, const PanelHost& host);

    /// For the pointer, wheel and key handling.
    const PanelContext& Context() const { return m_context; }

    /// Shows the page (TRIGGER for an unknown one) and fills its cells from the state. It does not repaint.
    void BuildPanelPage(PanelPage page);
    /// The same for the page shown.
    void BuildPanelPage();

    /// Changes a scale and applies it to the hardware, the screen and the measurements. A value that the scale cannot
    /// take changes nothing. False for a channel outside 0..11.
    bool StepSetting(Scale scale, Step step);

    /// The command table. `notification` is a kNotify constant, or the character of Command::SetupKey.
    void OnCommand(Command command, unsigned notification);

    /// A press on item 0..9 of the page shown.
    void OnFuncListItem(int item, Button button);

    // The pages' handlers. Each leaves an item alone that IsPanelItemEnabled refuses, and ends by showing its page.

    /// Always ends by sending the trigger record. TriggerItem::None leaves the page as it is.
    void OnTriggerItem(TriggerItem item, Choice choice = kAskUser);
    void OnDisplayItem(DisplayItem item, Choice choice = kAskUser);
    void OnCursorItem(CursorItem item, Button button = Button::Left);
    void OnMeasureItem(MeasureItem item, Button button = Button::Left);
    void OnUtilityItem(UtilityItem item);
    /// Always ends by sending the trigger record. AcquireItem::None leaves the page as it is. With AdcBits the choice
    /// is an index into the resolutions 8, 12, 14, 15 and 16.
    void OnAcquireItem(AcquireItem item, Choice choice = kAskUser);
    void OnDemoItem(DemoItem item, Button button = Button::Left);

    enum class ShowPage
    {
        Yes,
        No,
    };
    void OnSaveRecallItem(SaveRecallItem item, Button button = Button::Left, ShowPage show = ShowPage::Yes);

    /// For the capture loop, when it has noticed a change of m_fRollMode.
    void SetRollMode(bool rolling);

private:
    PanelContext m_context;
    RollSwitch m_rollSwitch;
};

} // namespace kiv
