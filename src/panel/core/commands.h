// The command table of the main window: buttons, panel items, pickers and menus all arrive here.
#pragma once

#include "panel/core/panel_context.h"

namespace kiv
{

/// Commands that name a measurement's type, or a place in one of the two lists to remove one from.
inline constexpr unsigned kRemoveMeasurementCommand = 8000;
inline constexpr unsigned kRemoveTagCommand = 8100;

/// Nothing happens while a report is being written, nor for an unknown command.
void OnCommand(const PanelContext& panel, Command command, unsigned notification);

} // namespace kiv
