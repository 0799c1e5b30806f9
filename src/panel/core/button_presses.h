// Presses of the pointer on the side panel's items and on the skin's buttons. They become posted commands.
#pragma once

#include "panel/core/panel_context.h"
#include "panel/core/panel_items.h"

#include <optional>

namespace kiv
{

/// The item 0..9 under a point.
std::optional<int> PanelItemAt(const Layout& layout, Point point);

/// Shows the item under the point pressed; it acts when it is released. False when there is none.
bool PressPanelItem(const PanelContext& panel, Point point);

/// Shows the button under the point pressed and posts its command at once. False when there is none, or when pass/fail
/// or the logger locks it out.
bool PressSkinButton(const PanelContext& panel, Point point, Button button);

/// Ends either press. False when something else, or nothing, is pressed.
bool ReleasePressedButton(const PanelContext& panel, Button button);

} // namespace kiv
