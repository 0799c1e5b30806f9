// The two source items of the TRIGGER page, and the rules that keep the sources fit for the trigger type.
#pragma once

#include "panel/core/pages/trigger_types.h"

namespace kiv
{

PanelItem ShowSourceA(const PanelContext& panel);
PanelItem ShowSourceB(const PanelContext& panel);
void PressSourceA(const PanelContext& panel, const Press& press);
void PressSourceB(const PanelContext& panel, const Press& press);

/// The unit that carries the trigger stays.
void FitSources(TriggerRecord& trigger, SourceFitting fitting);

} // namespace kiv
