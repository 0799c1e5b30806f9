// The main window's picture: composes the skin and the layers off screen, and draws the same layers for printers and
// exported images.
#pragma once

#include "display/drawing_tools.h"
#include "display/skin.h"
#include "display/trace_layers.h"
#include "display/window_shape.h"
#include "win/window_ref.h"

#include <optional>

namespace kiv
{

class HardwareLibrary;

/// For the user-interface thread. The operations that draw take the drawing lock themselves.
class Screen
{
public:
    Screen(Instrument& instrument, Shell& shell, HardwareLibrary& hardware, const TraceSources& sources);

    /// Creates the drawing surfaces and lays the window out. Call it once the settings are loaded, before anything
    /// else. False when the system has no room for them.
    [[nodiscard]] bool CreateResources();

    /// WM_PAINT.
    void OnPaint(win::WindowRef window);

    /// Gives the window the size of the skin for iWinSize, and lays everything out for it.
    void FitWindow(win::WindowRef window);

    /// WM_SIZE of a window that is not minimised. Refits the fonts, the controls and the shape when iWinSize has
    /// changed since the last time; the caller has run ComputeLayout.
    void OnSize(win::WindowRef window);

    /// WM_CTLCOLOR*: child controls let the skin show through, except for scroll bars.
    HBRUSH OnCtlColor(UINT message) const;

    /// Draws the oscilloscope screen, `layout.m_rcScope`, into any context. The caller has mapped the main window's
    /// client coordinates to where they belong, and the context's clip and state are kept.
    /// `invert` is for white paper: the background is left as it is and white texts turn black.
    /// `smart` darkens the bright trace colours. Traces and references stay within the grids and within any clip the
    /// caller has selected, such as the graticule of a printed page. In roll mode no trigger marker is drawn.
    void RenderScreen(HDC dc, bool invert, bool smart);

    /// The client area as it was last painted.
    win::Dc BackBuffer() const { return m_surfaces->m_pComposeDC; }

    /// False, with the last mask kept, when the reference slot is empty or none of it is on the screen.
    bool BuildPassFailMask(int slot) { return m_traces.BuildPassFailMask(slot); }

    /// For others that draw on the screen or show its pictures.
    const ScreenFonts& Fonts() const { return m_fonts; }
    Skin& Artwork() { return m_skin; }

private:
    /// Each is as large as the largest window, so a change of size needs no new ones.
    struct Surfaces
    {
        explicit Surfaces(Size size) : m_pComposeDC(size), m_pSkinDC(size), m_pTraceDC(size) {}

        win::Surface m_pComposeDC;
        win::Surface m_pSkinDC;  ///< The skin with the grid on it.
        win::Surface m_pTraceDC; ///< The persistence image.
    };

    /// What the background surface depends on.
    struct Background
    {
        bool operator==(const Background&) const = default;

        Rect grid;
        GridType gridType = GridType::Dotted;
    };

    void ApplyLayout();
    Canvas ScreenCanvas(win::Dc surface) const;

    void DrawScreen(win::Dc target, std::optional<Point> pointer);
    void DrawSkinBackground(const SkinImages& images);
    void DrawScope(const Canvas& canvas, std::optional<Point> pointer, HitAreas& hits);
    void DrawWaveforms(const Canvas& canvas, std::optional<Point> pointer);
    void DrawAnnotations(const Canvas& canvas);
    void DrawLoggerMark(const Canvas& canvas);

    Instrument& m_instrument;
    Shell& m_shell;
    HardwareLibrary& m_hardware;
    const LogMapFile& m_log;

    Skin m_skin;
    ColourTable m_colourTable;
    ScreenFonts m_fonts;
    std::optional<Surfaces> m_surfaces;
    std::optional<Background> m_background;
    WindowShape m_shape;
    TraceLayers m_traces;

    int m_appliedSize = 0;
    unsigned m_blinkCount = 0;
};

} // namespace kiv
