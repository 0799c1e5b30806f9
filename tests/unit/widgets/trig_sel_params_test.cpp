#include "widgets/core/trig_sel_params.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

TEST(PopUpList, OpensLeftOfItsAnchorButStaysInTheWorkArea)
{
    const Rect desktop{0, 0, 1024, 740};
    EXPECT_EQ(PlaceList({600, 100}, {90, 200}, desktop), (Rect{510, 100, 600, 300}));
    EXPECT_EQ(PlaceList({600, 100}, {90, 728}, desktop), (Rect{510, 12, 600, 740}));
    EXPECT_EQ(PlaceList({40, -30}, {90, 200}, desktop), (Rect{0, 0, 90, 200}));
    EXPECT_EQ(PlaceList({1100, 100}, {90, 200}, desktop), (Rect{934, 100, 1024, 300}));
}

TEST(PopUpList, MakesItsRowsLowerWhenTheyWouldNotFit)
{
    TrigSelParams list{.texts = std::vector<std::string>(26), .entryHeight = 40};
    list.FitHeight(2000);
    EXPECT_EQ(list.entryHeight, 40);
    list.FitHeight(790);
    EXPECT_EQ(list.entryHeight, 30);
}

TEST(PopUpList, SlicesInterleavedEntriesIntoLevels)
{
    const TrigSelParams list{.texts = {"a0", "b0", "a1", "b1", "a2", "b2"}, .entryHeight = 20, .deeperCounts = {3}};
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.RowAt(-5), 0);
    EXPECT_EQ(list.RowAt(500), 1);

    const TrigSelParams next = list.NextLevel(1);
    EXPECT_EQ(next.texts, (std::vector<std::string>{"b0", "b1", "b2"}));
    EXPECT_FALSE(next.HasNextLevel());
}

} // namespace
} // namespace kiv
