#include "base/file.h"
#include "report/core/report_csv.h"
#include "unit/support/folders.h"
#include "unit/support/full_disk.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

/// Channel 0 rises by 1000 uV a sample, channel 1 has no data; 1 us per sample, sample 2 at the trigger.
class Ramp final : public ReportSamples
{
public:
    int ColumnCount() const override { return 2; }
    bool HasData(int column) const override { return column == 0; }
    std::int64_t Microvolts(int, std::int64_t index) const override { return index * 1000 - 3'000'000'000; }
    std::int64_t Picoseconds(std::int64_t index) const override { return (index - 2) * 1'000'000; }
};

TEST(ReportCsv, RowsCarryTimeAndSixtyFourBitMicrovolts)
{
    ScratchFolder folder;
    std::vector<int> shown;
    ReportProgress progress(3, [&](int position) { shown.push_back(position); });
    ASSERT_TRUE(SaveReportCsv(folder / "r.csv", Ramp(), {1, 4}, progress));
    EXPECT_EQ(ReadWholeText(folder / "r.csv"), "Unit:ps, Unit:uV, Unit:uV\r\n"
                                               "-1000000,-2999999000,0\r\n"
                                               "0,-2999998000,0\r\n"
                                               "1000000,-2999997000,0\r\n");
    EXPECT_EQ(shown.back(), 1000);
}

TEST(ReportCsv, ProgressMovesAboutNineHundredFiftyTimes)
{
    std::vector<int> shown;
    ReportProgress progress(1'000'000, [&](int position) { shown.push_back(position); });
    for (int row = 0; row < 1'000'000; ++row)
        progress.CountRow();
    EXPECT_NEAR(static_cast<double>(shown.size()), ReportProgress::kSteps, 2);
    EXPECT_TRUE(std::ranges::is_sorted(shown));
}

TEST(ReportCsv, KeepsTheOldFileWhenTheDiskIsFull)
{
    ScratchFolder folder;
    const auto target = folder / "r.csv";
    ASSERT_TRUE(WriteWholeFile(target, std::string_view("old")));
    ReportProgress progress(1'000'000, {});
    {
        const FullDisk disk(64 * 1024);
        EXPECT_FALSE(SaveReportCsv(target, Ramp(), {0, 1'000'000}, progress));
    }
    EXPECT_EQ(ReadWholeText(target), "old");
}

} // namespace
} // namespace kiv::test
