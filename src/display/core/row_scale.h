// From values and screen units to pixel rows.
#pragma once

#include "base/arithmetic.h"
#include "base/geometry.h"
#include "instrument/view_state.h"

#include <algorithm>
#include <cstdint>

namespace kiv
{

/// The grids' rectangles include their right and bottom edge.
constexpr int ColumnsOf(const Rect& grid)
{
    return grid.Width() + 1;
}

constexpr int RowsOf(const Rect& grid)
{
    return grid.Height() + 1;
}

constexpr int CentreColumnOf(const Rect& grid)
{
    return grid.left + ColumnsOf(grid) / 2;
}

/// A distance cut to whole pixels. Far beyond the screen it stops at what GDI can still draw on a printer.
constexpr int WholePixels(double distance)
{
    constexpr int kFarthest = 1 << 20;
    return std::clamp(SaturateCast<int>(distance), -kFarthest, kFarthest);
}

/// The height of `units` screen units in a grid.
constexpr int UnitsToRows(const Rect& grid, std::int64_t units)
{
    return WholePixels(static_cast<double>(units) * RowsOf(grid) / kScreenUnits);
}

/// The row of a ground or marker position, which counts from the bottom of the grid.
constexpr int RowOfUnits(const Rect& grid, std::int64_t units)
{
    return grid.bottom - UnitsToRows(grid, units);
}

struct RowScale
{
    /// Half a row is added before the distance is cut, which rounds the values above zero.
    constexpr int Row(double value) const { return zeroRow - Distance(value); }
    constexpr int Distance(double value) const { return WholePixels((value * rows + perScreen / 2) / perScreen); }

    constexpr int TruncatedRow(double value) const { return zeroRow - WholePixels(value * rows / perScreen); }

    int zeroRow = 0;
    int rows = 1;
    double perScreen = 1; ///< The value that spans all the rows.
};

/// The scale of a trace with its zero at `ground` screen units and `perDivision` in the unit of its values.
constexpr RowScale MakeRowScale(const Rect& grid, std::int64_t ground, double perDivision)
{
    return {RowOfUnits(grid, ground), RowsOf(grid), perDivision * kDivisionsDown};
}

} // namespace kiv
