#include "panel/core/region_readout.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

constexpr Rect kGrid{50, 67, 549, 466};
constexpr Size kText{80, 40}; // the box is 84 by 44 with its padding

TEST(RegionReadout, SitsBesideTheRegionAndTurnsBackAtTheGridsRightEdge)
{
    struct Case
    {
        const char* what;
        Rect region; ///< left and top at the right-press point
        Rect box;
    };
    const Case cases[] = {
        {"dragged right and down", {100, 100, 200, 150}, {200, 100, 284, 144}},
        {"dragged left and up", {200, 150, 100, 100}, {200, 100, 284, 144}},
        {"near the right edge: left of the press, at the bottom", {400, 100, 500, 150}, {316, 106, 400, 150}},
        {"dragged left from near the right edge", {500, 100, 400, 150}, {416, 106, 500, 150}},
        {"just fits", {300, 100, 465, 150}, {465, 100, 549, 144}},
        {"turned back past the left edge", {120, 200, 540, 460}, {50, 416, 134, 460}},
        {"held above the grid's bottom", {100, 440, 200, 460}, {200, 422, 284, 466}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionReadoutBox(c.region, kText, kGrid), c.box) << c.what;
}

TEST(RegionReadout, KeepsItsTopLeftInAGridSmallerThanItself)
{
    EXPECT_EQ(RegionReadoutBox({60, 70, 70, 80}, kText, {50, 67, 100, 90}), (Rect{50, 67, 134, 111}));
}

} // namespace
} // namespace kiv
