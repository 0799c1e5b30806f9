// Saving, recalling and clearing a setup slot, as the SAVE/RECALL page and the setup keys do it.
#pragma once

#include "panel/core/panel_context.h"

#include <optional>

namespace kiv
{

/// Asks before it overwrites a setup.
void SaveToSlot(const PanelContext& panel, int slot);
/// False, with a beep, for an empty slot.
bool RecallFromSlot(const PanelContext& panel, int slot);
void ClearSlot(const PanelContext& panel, int slot);

/// The slot of a key "1".."9" or "A".."Z".
std::optional<int> SetupSlotOfKey(unsigned character);

} // namespace kiv
