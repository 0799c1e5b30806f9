// Switching a channel on or off, from the DISPLAY page or from its button.
#pragma once

#include "panel/core/panel_context.h"

namespace kiv
{

/// A channel that goes on becomes the current one. One that goes off hands that role to the first channel still on,
/// and an edge trigger on the first unit follows to the other channel. The current channel's trace is then selected.
void ToggleChannel(const PanelContext& panel, int channel);

} // namespace kiv
