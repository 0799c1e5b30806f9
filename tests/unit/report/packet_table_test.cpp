#include "base/file.h"
#include "report/core/packet_table.h"
#include "unit/support/folders.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using Change = PacketTable::Change;

const std::string kHeader = "||000001000002000003000004|,A,B\n";

/// A record of 1000 samples, one nanosecond apart.
std::shared_ptr<DecodedFrame> Result(const std::string& text)
{
    auto frame = std::make_shared<DecodedFrame>();
    frame->sampleRate = 1'000'000'000;
    frame->recordLengthPlus1 = 1001;
    frame->reportText = text;
    frame->columnWidths = {30, 40};
    return frame;
}

template <class Member>
auto Cells(const PacketTable& table, int row, Member PacketTable::Cell::* member)
{
    std::vector<Member> values;
    for (const PacketTable::Cell& cell : table.Row(row))
        values.push_back(cell.*member);
    return values;
}

TEST(PacketTable, TimesHaveTheirUnitAndNoTrailingZeros)
{
    const std::pair<std::int64_t, const char*> cases[] = {{0, "0"},
                                                          {10, "10 ps"},
                                                          {-1500, "-1.5 ns"},
                                                          {999'999'999, "999.999999 us"},
                                                          {1'000'000'000, "1 ms"},
                                                          {20'000'000'000'000, "20 S"}};
    for (const auto& [picoseconds, text] : cases)
        EXPECT_EQ(FormatTimeText(1'000'000'000'000, picoseconds), text);
    EXPECT_EQ(FormatTimeText(0, 5), "0");
}

TEST(PacketTable, KeepsOnlyLinesWithAColourCodeAndAComma)
{
    PacketTable table;
    table.Update(Result(kHeader + "|@|@0,\"x,y\",z\\,,extra\n7,no code\n|@|@8\n\n|@|@1500,last"));
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_THAT(Cells(table, 0, &PacketTable::Cell::text), ElementsAre("-500 ns", "x,y", "z,"));
    EXPECT_THAT(Cells(table, 1, &PacketTable::Cell::text), ElementsAre("1 us", "last", ""));
}

TEST(PacketTable, ColoursComeFromThePaletteOrFromTheRow)
{
    PacketTable table;
    table.Update(Result(kHeader + "|@0132|@0,a,b\n|@0X!12w|@0,a,b\n||0000FF00FF00||0,a,b\n"));
    const CellColours none;
    const auto colours = &PacketTable::Cell::colours;
    EXPECT_THAT(Cells(table, 0, colours), ElementsAre(CellColours{1, 2}, CellColours{4, 3}, none));
    EXPECT_THAT(Cells(table, 1, colours), ElementsAre(none, none, none));
    EXPECT_THAT(Cells(table, 2, colours), ElementsAre(CellColours{Rgb(255, 0, 0), Rgb(0, 255, 0)}, none, none));
}

TEST(PacketTable, ColumnsChangeOnlyWithTheHeader)
{
    PacketTable table;
    EXPECT_EQ(table.Update(Result(kHeader + "|@|@0,a,b\n")), Change::ColumnsAndRows);
    EXPECT_EQ(table.Update(Result("")), Change::None);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Update(Result(kHeader)), Change::Rows);
    EXPECT_EQ(table.ClipboardText(), "Timestamp,A,B\r\n");

    const std::string longName(600, 'n');
    EXPECT_EQ(table.Update(Result(",A," + longName + "\n")), Change::ColumnsAndRows);
    EXPECT_EQ(table.Columns().at(2).name, longName);
    EXPECT_EQ(table.Columns().at(2).width, 40);

    const auto withoutWidths = Result(kHeader);
    withoutWidths->columnWidths.reset();
    table.Update(withoutWidths);
    EXPECT_EQ(table.Columns().size(), 1U);
}

TEST(PacketTable, SavesEveryWellClosedRowAndReportsAFailure)
{
    std::string text = kHeader + "|@00||0,badly,closed\n";
    std::string expected = "Timestamp,A,B\n";
    for (int row = 0; row < 70'000; ++row)
    {
        text += "|@01|@500," + std::to_string(row) + ",b\n";
        expected += "0," + std::to_string(row) + ",b\n";
    }
    PacketTable table;
    table.Update(Result(text));
    EXPECT_EQ(table.Row(70'000).at(1).text, "69999");

    const ScratchFolder folder;
    int written = 0;
    ASSERT_TRUE(table.SaveCsv(folder / "rows.csv", [&written](int rows) { written = rows; }));
    EXPECT_EQ(written, table.RowCount());
    EXPECT_TRUE(ReadWholeText(folder / "rows.csv") == expected);
    EXPECT_FALSE(table.SaveCsv(folder / "missing" / "rows.csv", [](int) {}));
}

} // namespace
} // namespace kiv::test
