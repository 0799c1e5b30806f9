// The main window's outline: its shape at each size, and the frame that previews a size while the grip is dragged.
#pragma once

#include "instrument/screen_layout.h"
#include "win/gdi.h"
#include "win/window_ref.h"

#include <array>
#include <optional>

namespace kiv
{

class WindowShape
{
public:
    /// Cuts the window, frame and caption included, to the skin of that size.
    void ApplyTo(win::WindowRef window, int winSize);

    /// While the grip is held, shows the outline of the size that the pointer would choose; otherwise removes it.
    void DrawResizeFrame(win::WindowRef window, const Layout& layout, bool gripHeld);

private:
    struct Frame
    {
        bool operator==(const Frame&) const = default;

        int winSize = 0;
        Point origin; ///< In screen coordinates.
    };

    /// The region of a size, moved to `origin`; null when its picture is missing.
    win::Region RegionAt(int winSize, Point origin);
    /// Drawing the same frame again removes it.
    void Invert(const Frame& frame);

    std::array<win::Region, kMaxWinSize + 1> m_rgnScale; ///< Traced when first needed.
    std::optional<Frame> m_shownFrame;
};

/// The size that the window takes when the grip is released at a point on the screen.
int SizeChosenByGrip(win::WindowRef window, const Layout& layout, Point screenPoint);

} // namespace kiv
