// Changes of the horizontal and vertical scales and of the ground positions, with all their consequences.
#pragma once

#include "panel/core/panel_context.h"
#include "panel/core/panel_items.h"

namespace kiv
{

/// See Panel::StepSetting.
bool StepSetting(const PanelContext& panel, Scale scale, Step step);

/// Changes the time base of the channels, whichever trace is selected.
void StepViewTimeBase(const PanelContext& panel, Step step);

/// Sends the vertical scales again, once for each channel of the first unit, as after every press on the side panel.
/// A stopped frame is measured again only once.
void ResendVerticalScales(const PanelContext& panel);

} // namespace kiv
