// Derives the large areas of the window from the layout scale, and snaps a sized window to a scale.
#pragma once

#include "instrument/screen_layout.h"

namespace kiv
{

// Fills the per-scale tables for a monitor `screenWidth` pixels wide and lays the window out at the stored scale.
void InitLayout(Layout& layout, int screenWidth, int dotsPerInch);

enum class WindowSize
{
    FromTables, // m_iScaleWidth and m_iScaleHeight: the size of the skin
    FromScale,
};

// A scale outside 2..7 is first replaced by the one that suits the monitor.
void ComputeLayout(Layout& layout, bool zoomWindow, WindowSize size = WindowSize::FromTables);

// Numbered as the window manager does.
enum class SizingEdge
{
    Left = 1,
    Right,
    Top,
    TopLeft,
    TopRight,
    Bottom,
    BottomLeft,
    BottomRight,
};

// Moves the dragged edges of `window` to the nearest scale's size and returns that scale.
int AdjustRectForHandle(const Layout& layout, SizingEdge edge, Rect& window);

} // namespace kiv
