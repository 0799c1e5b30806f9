#include "display/core/skin_layout.h"

#include "instrument/screen_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kiv
{
namespace
{

std::vector<Rect> ControlsOf(const SkinLayout& layout)
{
    std::vector<Rect> areas(layout.channelButtons.begin(), layout.channelButtons.end());
    areas.push_back(layout.mathButton);
    areas.push_back(layout.fftButton);
    for (const SkinButton& button : layout.buttons)
        areas.push_back(button.area);
    return areas;
}

class SkinLayoutTest : public testing::TestWithParam<int>
{
protected:
    const int size = GetParam();
    const SkinLayout& layout = SkinLayoutFor(size);
};

TEST_P(SkinLayoutTest, NoControlOverlapsAnotherOrWhatTheProgramDraws)
{
    const Rect screen{6 * size, 9 * size + 3, 130 * size, 100 * size + 1};
    const Rect timeBar{5 * size, 549 * size / 5, 110 * size, 113 * size};
    const Rect grip{842 * size / 5, 533 * size / 5, 872 * size / 5, 563 * size / 5};
    std::vector taken{screen, timeBar, grip};
    for (const Rect& area : ControlsOf(layout))
    {
        EXPECT_TRUE(Rect::At({}, layout.size).Contains(area));
        for (const Rect& other : taken)
            EXPECT_FALSE(area.Intersects(other)) << "at " << area.left << ", " << area.top;
        taken.push_back(area);
    }
}

TEST_P(SkinLayoutTest, EachCommandHasOneButtonThatThePointerFinds)
{
    std::set<Command> commands;
    for (const SkinButton& button : layout.buttons)
    {
        EXPECT_TRUE(commands.insert(button.command).second);
        EXPECT_EQ(layout.ButtonAt(layout.AreaOf(button.command).Centre()), &button);
    }
}

TEST_P(SkinLayoutTest, KeysThatShareAStripHaveOneSize)
{
    for (const Rect& area : layout.channelButtons)
        EXPECT_EQ(area.Extent(), layout.channelButtons.front().Extent());
    EXPECT_EQ(layout.mathButton.Extent(), layout.fftButton.Extent());
}

INSTANTIATE_TEST_SUITE_P(AllSizes, SkinLayoutTest, testing::Range(kMinWinSize, kMaxWinSize + 1));

} // namespace
} // namespace kiv
