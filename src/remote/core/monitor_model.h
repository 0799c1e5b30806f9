// What the command monitor shows and keeps, apart from its window: the log of commands and answers, the history of
// written commands, and the command templates with the way a chosen one is put into the command box.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

struct MonitorRow
{
    std::string command;
    std::string answer;
};

/// The rows of the log. The oldest go once there are more than the maximum.
class MonitorLog
{
public:
    static constexpr int kDefaultMaximum = 1024;

    /// A new row for a command, or the answer of the last row (none without rows).
    void AddRow(bool newCommand, std::string_view text);
    void Clear() { m_rows.clear(); }

    /// At least 1; it takes effect with the next row.
    void SetMaximum(int rows) { m_maximum = std::max(rows, 1); }
    int Maximum() const { return m_maximum; }

    const std::deque<MonitorRow>& Rows() const { return m_rows; }

private:
    std::deque<MonitorRow> m_rows;
    int m_maximum = kDefaultMaximum;
};

/// The commands written, newest first; duplicates are kept.
class CommandHistory
{
public:
    static constexpr std::size_t kSize = 16;

    void Add(std::string text);
    /// Moves an entry to the top and gives it; empty for an index that the history lacks.
    std::string Reuse(std::size_t index);

    const std::deque<std::string>& Entries() const { return m_entries; }

private:
    std::deque<std::string> m_entries;
};

/// The template tree, "Sort by Function": one line per entry, indented by four blanks a level.
std::span<const std::string_view> TemplateTree();

/// The full command of a tree line: "EDGE" under "METHOD" under "TRIGGER:A:" gives "TRIGGER:A:METHOD:EDGE".
std::string ComposeTemplate(std::span<const std::string_view> lines, std::size_t index);

/// The template list, "Sort by Name": the full command of every tree line but the groups, sorted.
std::vector<std::string> TemplateList();

/// What the command box shows for a chosen template, and which characters of it are selected.
struct CommandBoxEdit
{
    std::string text;
    int selectionStart = 0;
    int selectionEnd = 0;
};

/// A query stands alone and is selected whole; any other command gets a blank for its argument and the caret at its
/// end. The placeholder "x" of a channel is selected, so that typing a digit replaces it.
CommandBoxEdit CommandBoxFor(std::string_view command);

} // namespace kiv
