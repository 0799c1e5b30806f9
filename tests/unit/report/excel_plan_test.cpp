#include "report/core/excel_plan.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

TEST(ExcelPlan, RowLimitFollowsTheVersion)
{
    EXPECT_EQ(ExcelRowLimit(0), 65'000);
    EXPECT_EQ(ExcelRowLimit(11), 65'000);
    EXPECT_EQ(ExcelRowLimit(12), 1'048'000);
    EXPECT_EQ(ExcelRowLimit(16), 1'048'000);
}

TEST(ExcelPlan, WindowIsCentredAndKeptInsideTheRecord)
{
    const SampleRange record{100, 1100}; // 1000 samples of 1 ns; the middle is sample 600
    constexpr std::int64_t kNs = 1000;
    EXPECT_EQ(PlaceWindow(record, 200, 0, kNs), (SampleRange{500, 700}));
    EXPECT_EQ(PlaceWindow(record, 200, 100 * kNs, kNs), (SampleRange{600, 800}));
    EXPECT_EQ(PlaceWindow(record, 200, 450 * kNs, kNs), (SampleRange{900, 1100}));
    EXPECT_EQ(PlaceWindow(record, 200, -10'000 * kNs, kNs), (SampleRange{100, 300}));
    EXPECT_EQ(PlaceWindow(record, 5000, 0, kNs), record);
}

TEST(ExcelPlan, WindowOfAHugeRecordDoesNotOverflow)
{
    const SampleRange record{0, 128'000'000};
    // One sample every 10 ps: multiplying the record's duration by its rate would pass 2^63.
    const SampleRange window = PlaceWindow(record, 1'000'000, 400'000'000, 10);
    EXPECT_EQ(window.first, 64'000'000 + 40'000'000 - 500'000);
    EXPECT_EQ(window.Count(), 1'000'000);
}

TEST(ExcelPlan, SplitGivesTheRestToTheLastPart)
{
    EXPECT_THAT(SplitRange({0, 8000}, 3),
                ElementsAre(SampleRange{0, 2666}, SampleRange{2666, 5332}, SampleRange{5332, 8000}));
    EXPECT_THAT(SplitRange({10, 13}, 100), ElementsAre(SampleRange{10, 11}, SampleRange{11, 12}, SampleRange{12, 13}));
    EXPECT_THAT(SplitRange({0, 50}, 0), ElementsAre(SampleRange{0, 50}));
}

TEST(ExcelPlan, PartsAreNamedFromTheFileNameOnly)
{
    const ReportTarget dotted(std::filesystem::path("C:/data.v2/run"), "xlsx");
    EXPECT_EQ(dotted.Part(0), std::filesystem::path("C:/data.v2/run.xlsx"));
    EXPECT_EQ(dotted.Part(2), std::filesystem::path("C:/data.v2/run_2.xlsx"));

    const ReportTarget csv(std::filesystem::path("out/Trace.CSV"), "xlsx");
    EXPECT_EQ(csv.FormatFor(ReportFormat::Workbook), ReportFormat::Csv);
    EXPECT_EQ(csv.Part(1), std::filesystem::path("out/Trace_1.CSV"));
    EXPECT_EQ(ReportTarget("a.txt", "").FormatFor(ReportFormat::Html), ReportFormat::Text);
    EXPECT_EQ(ReportTarget("a.htm", "html").FormatFor(ReportFormat::Html), ReportFormat::Html);
}

TEST(ExcelPlan, SaveFormatsSuitTheTarget)
{
    EXPECT_EQ(ExcelFileFormat(ReportFormat::Workbook, "xlsx", 16), 51);
    EXPECT_EQ(ExcelFileFormat(ReportFormat::Workbook, "XLS", 11), -4143);
    EXPECT_EQ(ExcelFileFormat(ReportFormat::Workbook, "xls", 16), 56);
    EXPECT_EQ(ExcelFileFormat(ReportFormat::Html, "html", 16), 44);
    EXPECT_EQ(ExcelFileFormat(ReportFormat::Text, "txt", 16), 36);
}

TEST(ExcelPlan, ChartCoversTimesAndChannelsBelowTheHeader)
{
    EXPECT_EQ(ChartRange(2, 1000), "A2:C1001");
    EXPECT_EQ(ChartRange(12, 65'000), "A2:M65001");
}

} // namespace
} // namespace kiv::test
