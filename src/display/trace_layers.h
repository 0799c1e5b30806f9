// The layers of the waveforms: channels, math, zoom window, spectrum, roll mode, references and the pass/fail mask.
#pragma once

#include "display/canvas.h"
#include "display/core/roll_trace.h"
#include "display/core/spectrum_trace.h"
#include "display/core/trace_mapper.h"

#include <optional>
#include <vector>

namespace kiv
{

class DecodeBridge;
class LogMapFile;
class Measurements;
class PassFailTest;
class SharedFft;
class Shell;

/// The subsystems whose results are drawn. They outlive the screen.
struct TraceSources
{
    SharedFft& fft;
    Measurements& measurements;
    PassFailTest& passFail;
    const DecodeBridge& decoder;
    const LogMapFile& log;
};

/// For the user-interface thread. Hold the drawing lock for the Draw operations. Their `pointer` is the pointer's
/// place while it is over the grid.
class TraceLayers
{
public:
    TraceLayers(Instrument& instrument, Shell& shell, const TraceSources& sources);

    /// The mask, the channels, the math trace, the decoded packets and the zoom window. With `afterglow`, a canvas as
    /// large as the window that keeps its picture, the channels can persist.
    void DrawTraces(const Canvas& canvas, std::optional<Point> pointer, const Canvas* afterglow);
    void DrawFft(const Canvas& canvas, std::optional<Point> pointer);
    void DrawLoggerTraces(const Canvas& canvas);
    void DrawRefWaveforms(const Canvas& canvas);

    /// Builds the mask around a reference and hands it to the judge. False, with the last mask kept, when the slot is
    /// empty or none of it is on the screen.
    bool BuildPassFailMask(int slot);

private:
    void DrawMaskOutline(const Canvas& canvas) const;
    void DrawChannelTraces(const Canvas& canvas, const Canvas* afterglow);
    void DrawChannel(const Canvas& canvas, int channel);
    void Persist(const Canvas& canvas, const Canvas& afterglow, int channel, bool& afterglowShown);
    void DrawMathTrace(const Canvas& canvas, std::optional<Point> pointer);
    void DrawZoomTraces(const Canvas& canvas);
    void DrawPackets(const Canvas& canvas, const SampleWindow& window, bool zoom) const;
    void DrawPointerMarker(const Canvas& canvas, Point marker) const;
    bool UpdateReadout(std::string ReadoutTexts::* readout, const std::optional<PointerReadout>& value);

    Instrument& m_instrument;
    Shell& m_shell;
    TraceSources m_sources;

    TraceMapper m_mapper;
    SpectrumTrace m_spectrum;
    RollTrace m_roll;
    Polyline m_points; ///< Keeps its capacity from trace to trace.
    std::vector<Polyline> m_maskOutlines;
};

} // namespace kiv
