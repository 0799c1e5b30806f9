// The parts of the skin that change with the state: keys and the time bar's thumb.
#pragma once

#include "display/skin.h"
#include "instrument/instrument.h"
#include "win/gdi.h"

namespace kiv
{

/// The key or side-panel item under the held pointer.
void DrawPressedControl(win::Dc dc, const Instrument& instrument, const SkinImages& images);
void DrawChannelButtons(win::Dc dc, const Instrument& instrument, const SkinImages& images);
void DrawFunctionButtons(win::Dc dc, const Instrument& instrument, const SkinImages& images);
/// Over the skin's key, whose drop-down arrow would promise a list that units without bus triggers do not offer.
void DrawAutoSetKey(win::Dc dc, const Instrument& instrument, const SkinImages& images);
void DrawTimeBarThumb(win::Dc dc, const Instrument& instrument, const SkinImages& images);

} // namespace kiv
