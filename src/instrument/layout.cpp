#include "instrument/layout.h"

#include "instrument/view_state.h"

#include <algorithm>
#include <cstdlib>

namespace kiv
{
namespace
{

constexpr int kDivisionsAboveZoom = 6;
constexpr int kZoomWindowGap = 5;
constexpr Layout::PerScale kScopeBottom{0, 0, 198, 298, 398, 500, 597, 696};

int ScaleForScreen(int screenWidth)
{
    constexpr std::array kWidthsForLargerScales{600, 800, 1024, 1280, 1600};
    const auto reached = std::ranges::count_if(kWidthsForLargerScales, [&](int width) { return screenWidth >= width; });
    return kMinWinSize + static_cast<int>(reached);
}

// A font of twice the scale in points, in pixels of a 96-dpi screen.
int FontHeight(int scale, int dotsPerInch)
{
    constexpr int kPointsPerInch = 72;
    constexpr int kStandardDotsPerInch = 96;
    const int dots = (2 * scale * dotsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    return dots * kStandardDotsPerInch / dotsPerInch;
}

int NearestScale(const Layout::PerScale& sizes, int size)
{
    int nearest = kDefaultWinSize;
    int smallestDifference = size;
    for (int scale = 0; scale < std::ssize(sizes); ++scale)
    {
        const int difference = std::abs(size - sizes[scale]);
        if (difference < smallestDifference)
        {
            smallestDifference = difference;
            nearest = scale;
        }
    }
    return std::clamp(nearest, kMinWinSize, kMaxWinSize);
}

} // namespace

void InitLayout(Layout& layout, int screenWidth, int dotsPerInch)
{
    layout.screenWidth = screenWidth;
    layout.m_iFontHeight[0] = 1;
    for (int scale = 1; scale < std::ssize(layout.m_iFontHeight); ++scale)
        layout.m_iFontHeight[scale] = FontHeight(scale, dotsPerInch);

    constexpr int kNeverNearest = 100'000;
    layout.m_iScaleWidth = {0, 0, 0, 0, 0, 0, 0, 0, kNeverNearest, kNeverNearest};
    Layout trial = layout;
    for (trial.iWinSize = kMinWinSize; trial.iWinSize <= kMaxWinSize; ++trial.iWinSize)
    {
        ComputeLayout(trial, false, WindowSize::FromScale);
        layout.m_iScaleWidth[trial.iWinSize] = trial.m_rcWindow.right + 1;
        layout.m_iScaleHeight[trial.iWinSize] = trial.m_rcWindow.bottom + 1;
    }
    ComputeLayout(layout, false);
}

void ComputeLayout(Layout& layout, bool zoomWindow, WindowSize size)
{
    if (layout.iWinSize < kMinWinSize || layout.iWinSize > kMaxWinSize)
        layout.iWinSize = ScaleForScreen(layout.screenWidth);
    const int scale = layout.iWinSize;
    const int division = 10 * scale;

    const int scopeTop = 9 * scale + 3;
    const int gridTop = scopeTop + layout.m_iFontHeight[scale] * 3 / 2;
    const Rect grid{division, gridTop, division + kDivisionsAcross * division - 1,
                    gridTop + kDivisionsDown * division - 1};
    const Rect scope{6 * scale, scopeTop, grid.right + 2 * division, kScopeBottom[scale]};

    layout.m_rcScope = scope;
    layout.m_rcWindow = size == WindowSize::FromScale
                            ? Rect{0, 0, scope.right + 5 * division - 1, scope.bottom + 15 * scale}
                            : Rect{0, 0, layout.m_iScaleWidth[scale] - 1, layout.m_iScaleHeight[scale] - 1};
    layout.m_rcWaveFull = grid;
    layout.m_rcWave = grid;
    if (zoomWindow)
    {
        layout.m_rcWave.bottom = gridTop + kDivisionsAboveZoom * division - 1;
        layout.m_rcZoomWave = grid;
        layout.m_rcZoomWave.top = layout.m_rcWave.bottom + kZoomWindowGap;
    }
}

int AdjustRectForHandle(const Layout& layout, SizingEdge edge, Rect& window)
{
    using enum SizingEdge;
    const bool byHeight = edge == Top || edge == Bottom || edge == BottomRight;
    const int scale = byHeight ? NearestScale(layout.m_iScaleHeight, window.bottom - window.top + 1)
                               : NearestScale(layout.m_iScaleWidth, window.right - window.left + 1);

    if (edge == Left || edge == TopLeft || edge == BottomLeft)
        window.left = window.right - layout.m_iScaleWidth[scale];
    else
        window.right = window.left + layout.m_iScaleWidth[scale];

    if (edge == Top || edge == TopLeft || edge == TopRight)
        window.top = window.bottom - layout.m_iScaleHeight[scale];
    else
        window.bottom = window.top + layout.m_iScaleHeight[scale];
    return scale;
}

} // namespace kiv
