#include "remote/core/monitor_model.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

std::vector<std::string> Commands(const MonitorLog& log)
{
    std::vector<std::string> commands;
    for (const MonitorRow& row : log.Rows())
        commands.push_back(row.command + (row.answer.empty() ? "" : "=" + row.answer));
    return commands;
}

TEST(MonitorLog, KeepsTheNewestRowsWithTheirAnswers)
{
    MonitorLog log;
    log.AddRow(false, "lost"); // no row to answer yet
    log.SetMaximum(3);
    for (const std::string_view command : {"A", "B", "C", "D"})
        log.AddRow(true, command);
    log.AddRow(false, "4");
    EXPECT_THAT(Commands(log), ElementsAre("B", "C", "D=4"));

    log.SetMaximum(0);
    EXPECT_EQ(log.Maximum(), 1);
    log.AddRow(true, "E");
    EXPECT_THAT(Commands(log), ElementsAre("E"));
    log.Clear();
    EXPECT_TRUE(log.Rows().empty());
}

TEST(CommandHistory, KeepsSixteenNewestFirstAndMovesAReusedOneUp)
{
    CommandHistory history;
    for (int i = 1; i <= 17; ++i)
        history.Add("C" + std::to_string(i));
    ASSERT_EQ(history.Entries().size(), 16u);
    EXPECT_EQ(history.Entries().front(), "C17");
    EXPECT_EQ(history.Entries().back(), "C2");

    EXPECT_EQ(history.Reuse(2), "C15");
    EXPECT_THAT(std::vector(history.Entries().begin(), history.Entries().begin() + 3),
                ElementsAre("C15", "C17", "C16"));
    EXPECT_EQ(history.Reuse(16), "");
    history.Add("C15");
    EXPECT_EQ(std::ranges::count(history.Entries(), "C15"), 2);
}

TEST(CommandTemplates, TreeLinesComposeTheirFullCommand)
{
    const std::span<const std::string_view> tree = TemplateTree();
    ASSERT_EQ(tree.size(), 96u);
    const auto composed = [&](std::string_view line, std::string_view after = {}) {
        auto from = tree.begin();
        if (!after.empty())
            from = std::ranges::find(tree, after);
        const auto found = std::find(from, tree.end(), line);
        return ComposeTemplate(tree, static_cast<std::size_t>(found - tree.begin()));
    };
    EXPECT_EQ(composed("*RST"), "*RST");
    EXPECT_EQ(composed("        EDGE"), "TRIGGER:A:METHOD:EDGE");
    EXPECT_EQ(composed("        TIMEOUT"), "TRIGGER:A:METHOD:TIMEOUT");
    EXPECT_EQ(composed("    POSITION?", "TRIGGER:A:"), "TRIGGER:A:POSITION?");
    EXPECT_EQ(composed("        POSITION?"), "HORIZONTAL:TRIGGER:POSITION?");
    EXPECT_EQ(composed("    BWLIMIT"), "CHx:BWLIMIT");
    EXPECT_EQ(composed("    PHASEDELAY?"), "MEASUREMENT:PHASEDELAY?");
}

TEST(CommandTemplates, ListHoldsEveryCommandButTheGroupsSorted)
{
    const std::vector<std::string> list = TemplateList();
    EXPECT_EQ(list.size(), 90u);
    EXPECT_TRUE(std::ranges::is_sorted(list));
    EXPECT_EQ(std::ranges::adjacent_find(list), list.end());
    for (const std::string_view present : {"TRIGGER:A:", "TRIGGER:A:METHOD", "HORIZONTAL:TRIGGER:POSITION?", "LOCK"})
        EXPECT_THAT(list, testing::Contains(present));
    for (const std::string_view group : {"ACQUIRE:", "CHx:", "HORIZONTAL:TRIGGER:", "MEASUREMENT:"})
        EXPECT_THAT(list, testing::Not(testing::Contains(group)));
}

TEST(CommandTemplates, TheCommandBoxReadiesAChosenTemplateForTyping)
{
    struct Case
    {
        std::string_view chosen;
        std::string_view text;
        int start, end;
    };
    const Case cases[] = {
        {"TRIGGER:A:METHOD:EDGE", "TRIGGER:A:METHOD:EDGE ", 22, 22},
        {"DATA:SOURCE:CHx", "DATA:SOURCE:CHx ", 14, 15},
        {"CHx:VOLTS?", "CHx:VOLTS?", 2, 3},
        {"WAVEFORM?", "WAVEFORM?", 0, 9},
    };
    for (const Case& c : cases)
    {
        const CommandBoxEdit edit = CommandBoxFor(c.chosen);
        EXPECT_EQ(edit.text, c.text);
        EXPECT_EQ(edit.selectionStart, c.start) << c.chosen;
        EXPECT_EQ(edit.selectionEnd, c.end) << c.chosen;
    }
}

} // namespace
} // namespace kiv::test
