#include "widgets/core/resample.h"

#include <gtest/gtest.h>

#include <vector>

namespace kiv
{
namespace
{

using Pixels = std::vector<std::uint32_t>;

TEST(Resample, SharesAThinLineBetweenThePixelsThatCoverIt)
{
    const Pixels source{1, 1, 1,
                        1, //
                        1, 0, 0xFF'90'60'30,
                        0};
    Pixels target(2);
    Resample(source, 4, {1, 1, 4, 2}, target, {2, 1});
    EXPECT_EQ(target, Pixels(2, 0x55'30'20'10));
}

TEST(Resample, Enlarges)
{
    Pixels target(3);
    Resample(Pixels{0, 200}, 2, {0, 0, 2, 1}, target, {3, 1});
    EXPECT_EQ(target, (Pixels{0, 100, 200}));
}

} // namespace
} // namespace kiv
