// The pass/fail mask in the form in which frames are judged against it: an upper and a lower row per screen column.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace kiv
{

/// In client coordinates of the main window. The display fills one and hands it to PassFailTest::SetLimits.
struct PassFailColumnLimits
{
    static constexpr int kColumns = 2000;

    /// As constructed, the mask does not touch the column, so every point in it lies outside.
    struct Column
    {
        int top = 999999;
        int bottom = -999999;
    };

    /// Widens the columns `left` to `right`, both included, to take in the rows `top` to `bottom`.
    void Cover(int left, int top, int right, int bottom)
    {
        for (int x = std::max(left, 0); x <= std::min(right, kColumns - 1); ++x)
        {
            Column& column = columns[static_cast<std::size_t>(x)];
            column = {std::min(column.top, top), std::max(column.bottom, bottom)};
        }
    }

    /// Points beyond the table are not tested.
    [[nodiscard]] bool Rejects(std::int64_t x, std::int64_t y) const
    {
        if (x < 0 || x >= kColumns)
        {
            return false;
        }
        const Column& column = columns[static_cast<std::size_t>(x)];
        return y < column.top || y > column.bottom;
    }

    std::array<Column, kColumns> columns;

    /// How the mask's points were laid out. The judge maps the frame in the same way, whatever has moved since.
    std::int64_t horzPosPs = 0; ///< The position that TimeToPixel added to every time.
};

} // namespace kiv
