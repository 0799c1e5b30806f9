// The pointer on the main window: what a press, a drag and a release of either button do to the instrument. The
// window turns its messages into these calls and does the capturing, the menus and the window moves that they ask for.
#pragma once

#include "display/core/pointer_shape.h"
#include "panel/core/panel_context.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kiv
{

/// Picoseconds per pixel of the drag's release speed, and how that speed is braked on each tick of the coasting.
struct Fling
{
    double m_dFlingSpeed = 0.0; ///< pixels per millisecond, a magnitude
    double m_dFlingBrake = 0.0;
    double m_dFlingDecay = 0.0;
    bool m_fFlingLeft = false;
};

/// What a press asks of the window.
enum class PressOutcome
{
    None,
    Capture,        ///< capture the pointer until the release
    StartRegion,    ///< save the screen and capture: a rubber band follows the pointer
    ShowPanelPress, ///< an item is drawn pressed; the pointer is not captured
};

/// What a right release asks of the window.
enum class RightReleaseOutcome
{
    None,
    ShowAreaMenu, ///< the marked area is large enough to offer its menu
    AreaTooSmall, ///< its measurement command has been posted instead
};

/// The state of one pointer; it lives as long as the main window.
class PointerInput
{
public:
    explicit PointerInput(const PanelContext& panel) : m_panel(panel) {}

    struct Press
    {
        PressOutcome outcome = PressOutcome::None;
        std::optional<PointerShape> shape; ///< to show at once
    };

    Press OnLButtonDown(Point point, std::uint32_t tickMs);
    /// A double click resets the trigger position or the view position; elsewhere it is a press.
    Press OnLButtonDblClk(Point point, std::uint32_t tickMs);
    void OnLButtonUp(Point point, std::uint32_t tickMs);
    Press OnRButtonDown(Point point);
    RightReleaseOutcome OnRButtonUp(Point point);

    struct Move
    {
        PointerShape shape = PointerShape::Arrow;
        std::optional<Point> windowOffset; ///< move the window by this much
        bool repaintWindow = false;        ///< the size grip is held
    };
    Move OnMouseMove(Point point);

    /// One tick of TIMER_POINTER_REPEAT after a waveform drag. False once the coasting has ended.
    bool OnFlingTick();

    /// The readout beside the marked area: time and frequency spans, then the voltage span of each channel shown.
    std::string ShowRegionReadout(const Rect& region);

    const Fling& Coasting() const { return m_fling; }

private:
    Press PressOnScreen(Point point);
    void DragTo(Point point);
    void DragTriggerPosition(Point point);
    void DragLevel(Point point, bool levelB);
    void DragGround(int channel, Point point);
    void DragTimeCursor(int line, Point point);
    void DragVoltCursor(int line, Point point);
    void DragThumb(Point point);
    void DragWaveform(Point point);
    void MoveRegionCorner(Point point);
    void StartFling(Point point, std::uint32_t tickMs);
    void ReleaseChannelButton(int channel);
    void ReleaseMathButton();
    void ReleaseFftButton();
    bool RightPressChannel(int channel);
    /// True when the point is on a zoom key, whether or not the key may act now.
    bool RightPressZoomKey(Point point);
    PointerShape ShapeAt(Point point) const;

    const PanelContext& m_panel;
    Point m_ptPress{};
    std::uint32_t m_dwPressTick = 0;
    Point m_ptRelease{};
    std::uint32_t m_dwReleaseTick = 0;
    int m_iThumbGrab = 0;
    Fling m_fling;
    bool m_fRegionTextBusy = false;
};

/// A region of at most this many pixels each way is a click: it measures at once rather than offering the menu.
inline constexpr int kRegionClickPixels = 3;

/// The screen units of a row of the grid: 0 at its bottom, kScreenUnits at its top. Rows outside count as the edge.
std::int32_t ScreenUnitsAt(const Layout& layout, int y);
/// The same from the centre line, as the voltage cursors are held.
std::int32_t CentredUnitsAt(const Layout& layout, int y);

} // namespace kiv
