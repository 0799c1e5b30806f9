// What a pop-up list shows and where, and the arithmetic of its rows and levels.
#pragma once

#include "base/geometry.h"
#include "instrument/panel_picture.h"

#include <optional>
#include <string>
#include <vector>

namespace kiv
{

/// A list of texts or a list of pictures.
struct TrigSelParams
{
    bool HasPictures() const { return !pictures.empty(); }
    bool HasNextLevel() const { return !deeperCounts.empty(); }

    /// The rows of this level.
    int Count() const;
    /// The row at a client y; the first or the last for a point above or below the list.
    int RowAt(int y) const;
    /// Makes the rows lower if they would together exceed that many pixels.
    void FitHeight(int pixels);
    /// The list that `row` opens, anchored like this one. Only with HasNextLevel.
    TrigSelParams NextLevel(int row) const;

    std::vector<std::string> texts{}; ///< "|" stands for the infinity sign
    std::vector<PanelPicture> pictures{};
    bool shortPictures = false; ///< the pictures are one cell high, not two

    Point anchor{};             ///< the top right corner: the list opens leftwards
    std::optional<int> width{}; ///< empty: as wide as the widest text needs
    int entryHeight = 1;
    bool selectOnButtonDown = false; ///< for a list that opens while the button is still down

    /// The row counts of the further levels. Row j of the list that row i opens is entry i + j * Count().
    std::vector<int> deeperCounts{};
};

/// Where a list window of that size goes: left of the anchor, but moved into the work area as far as it fits.
Rect PlaceList(Point anchor, Size window, const Rect& workArea);

} // namespace kiv
