// The commands that compute settings from the screen: the trigger level at the middle of the signal, the zoom
// window, and the choices of the menu of an area marked with the right button.
#pragma once

#include "panel/core/panel_context.h"

namespace kiv
{

/// Unless in roll mode: the source channel's trigger level halfway between the signal's extremes.
void SetLevelTo50Percent(const PanelContext& panel);

/// On-board units outside roll mode: shows or hides the zoom window.
void ToggleZoomWindow(const PanelContext& panel);

/// The first and last sample under the marked area, for the area measurement. False when it has no width in time.
bool MarkAreaSamples(Instrument& instrument);

/// Moves the middle of the marked area onto the ground of the channel that runs through it most, and chooses the
/// volts per division that make the area's height fill most of the screen.
void FitOffsetToArea(const PanelContext& panel);

/// Chooses the fastest time base whose screen holds the marked area's time span.
void FitTimeBaseToArea(const PanelContext& panel);

} // namespace kiv
