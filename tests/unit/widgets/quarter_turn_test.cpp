#include "widgets/core/quarter_turn.h"

#include <gtest/gtest.h>

#include <vector>

namespace kiv
{
namespace
{

TEST(QuarterTurn, PutsTheLeftEndAtTheBottomAndTheTopRowAtTheLeft)
{
    // A bar three pixels long and two high, filled from the left.
    const std::vector<std::uint32_t> lying{1, 2, 3, //
                                           4, 5, 6};
    std::vector<std::uint32_t> standing(6);
    TurnUpright(lying, {3, 2}, standing);
    EXPECT_EQ(standing, (std::vector<std::uint32_t>{3, 6, //
                                                    2, 5, //
                                                    1, 4}));
}

} // namespace
} // namespace kiv
