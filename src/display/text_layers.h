// The layers that are mostly text: status rows, side panel, readouts, labels, the time scale and the progress boxes.
#pragma once

#include "display/canvas.h"

namespace kiv
{

class Skin;

/// The status rows, the cursor readouts, the math scale and the side panel.
void DrawStatusBar(const Canvas& canvas, Instrument& instrument, Skin& skin, HitAreas& hits);
void DrawInfoText(const Canvas& canvas, const Instrument& instrument, HitAreas& hits);

/// The tagged measurements and the spectrum's readout.
void DrawMeasureReadouts(const Canvas& canvas, const Instrument& instrument);
void DrawLabelNames(const Canvas& canvas, const Instrument& instrument);

/// `dated` while a logger's recording is shown.
void DrawTimeScale(const Canvas& canvas, const Instrument& instrument, bool dated);

/// The steps of a running calibration and their results.
void DrawMessageBox(const Canvas& canvas, const Instrument& instrument);
void DrawAutoSetBox(const Canvas& canvas, const Layout& layout);

} // namespace kiv
