#include "base/file.h"
#include "files/core/log_map_file.h"
#include "unit/support/folders.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

TEST(LogMapFile, ReadsBothRowsAcrossItsViewsAndZerosOutside)
{
    constexpr std::int64_t kLength = LogMapFile::kViewSamples + 2;
    std::vector<std::int16_t> codes;
    for (std::int64_t index = 0; index < 2 * kLength; ++index)
        codes.push_back(static_cast<std::int16_t>(index % kLength % 1000 + (index < kLength ? 1 : -2000)));
    const ScratchFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder / "raw", std::string_view(reinterpret_cast<char*>(codes.data()), 4 * kLength)));

    LogMapFile map;
    ASSERT_TRUE(map.Open(folder / "raw"));
    EXPECT_EQ(map.RowLength(), kLength);
    EXPECT_EQ(map.GetSample(1, 0), -2000);
    std::array<std::int16_t, 4> end{};
    map.GetSamples(0, kLength - 3, end);
    EXPECT_THAT(end, testing::ElementsAre(144, 145, 146, 0)); // 262,143 is the last index of the first view
    EXPECT_EQ(map.GetSample(0, 5), 6);
    EXPECT_EQ(map.GetSample(0, -1), 0);

    EXPECT_FALSE(map.Open(folder / "missing"));
    EXPECT_FALSE(map.IsOpen());
    EXPECT_EQ(map.GetSample(0, 5), 0);
}

} // namespace
} // namespace kiv::test
