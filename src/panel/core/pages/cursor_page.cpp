// The CURSOR page.

#include "panel/core/pages/cells.h"
#include "panel/core/pages/page.h"

namespace kiv
{
namespace
{

constexpr std::array kModes{TextId::Independent, TextId::Tracking};
constexpr std::array kFunctions{TextId::Off, TextId::Vertical, TextId::Horizontal, TextId::All};
constexpr std::array kTimeUnits{TextId::Time, TextId::Frequency};
constexpr std::array kVoltUnits{TextId::VoltCurrent, TextId::Ire};

PanelItem ShowMode(const PanelContext& panel)
{
    return {Plain(TextId::Mode), Box(EntryAt(kModes, panel.instrument.cursors.iCursorMode))};
}

void PressMode(const PanelContext& panel, const Press&)
{
    Cycle(panel.instrument.cursors.iCursorMode, kModes.size());
}

PanelItem ShowFunction(const PanelContext& panel)
{
    return {Plain(TextId::Function), Box(EntryAt(kFunctions, panel.instrument.cursors.iCursorFunc))};
}

void PressFunction(const PanelContext& panel, const Press& press)
{
    Cycle(panel.instrument.cursors.iCursorFunc, kFunctions.size(), press.button);
}

PanelItem ShowUnit(const PanelContext& panel)
{
    const Cursors& cursors = panel.instrument.cursors;
    if (cursors.iCursorFunc == CursorFunc::Vertical)
        return {Plain(TextId::VertUnit), Box(EntryAt(kTimeUnits, cursors.iVertUnit))};
    if (cursors.iCursorFunc == CursorFunc::Horizontal)
        return {Plain(TextId::HorzUnit), Box(EntryAt(kVoltUnits, cursors.iHorzUnit))};
    return {};
}

void PressUnit(const PanelContext& panel, const Press&)
{
    Cursors& cursors = panel.instrument.cursors;
    if (cursors.iCursorFunc == CursorFunc::Vertical)
        Cycle(cursors.iVertUnit, kTimeUnits.size());
    else if (cursors.iCursorFunc == CursorFunc::Horizontal)
        Cycle(cursors.iHorzUnit, kVoltUnits.size());
    panel.shell.InvalidateAll();
}

PanelItem ShowBringOnScreen(const PanelContext&)
{
    return {Plain(TextId::BringAll), Plain(TextId::OnScreen)};
}

void PressBringOnScreen(const PanelContext& panel, const Press&)
{
    panel.shell.Post(UM_CURSORS_INTO_VIEW);
}

constexpr ItemRow kItems[] = {
    {CursorItem::Mode, ShowMode, PressMode},
    {CursorItem::Function, ShowFunction, PressFunction},
    {CursorItem::Unit, ShowUnit, PressUnit},
    {CursorItem::BringOnScreen, ShowBringOnScreen, PressBringOnScreen},
};

} // namespace

const PageDescription kCursorPage{.items = kItems};

} // namespace kiv
