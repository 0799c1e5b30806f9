#include "remote/core/monitor_model.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

constexpr std::array<std::string_view, 96> kTemplateTree{
    "*RST",
    "*IDN?",
    "*STB?",
    "*NUMCHS?",
    "RUNSTOP",
    "LOCK",
    "UNLOCK",
    "EXPORT",
    "DATA:SOURCE:CHx",
    "WAVEFORM?",
    "ACQUIRE:",
    "    MODE?",
    "    MODE",
    "TRIGGER:A:",
    "    MODE?",
    "    MODE",
    "    SOURCE?",
    "    SOURCE",
    "    THRESHOLD?",
    "    THRESHOLD",
    "    METHOD?",
    "    METHOD",
    "        EDGE",
    "        VIDEO",
    "        WIDTH",
    "        RUNT",
    "        PATTERN",
    "        STATE",
    "        TIMEOUT",
    "    POSITION?",
    "    POSITION",
    "CHx:",
    "    ON?",
    "    ON",
    "    PROBE?",
    "    PROBE",
    "    PROBETYPE?",
    "    PROBETYPE",
    "    PROBECURRENT?",
    "    PROBECURRENT",
    "    VOLTS?",
    "    VOLTS",
    "    OFFSET?",
    "    OFFSET",
    "    POSITION?",
    "    POSITION",
    "    BWLIMIT?",
    "    BWLIMIT",
    "HORIZONTAL:",
    "    RECORDLENGTH?",
    "    RECORDLENGTH",
    "    SCALE?",
    "    SCALE",
    "    TRIGGER:",
    "        POSITION?",
    "        POSITION",
    "WFMPRE:",
    "    CONVMETHOD?",
    "    TIME?",
    "    YMUL?",
    "    YOFSA?",
    "    YOFSB?",
    "    XINCR?",
    "    XOFS?",
    "    ON?",
    "    PROBE?",
    "    VOLTS?",
    "    OFFSET?",
    "    POSITION?",
    "MEASUREMENT:",
    "    FREQUENCY?",
    "    DUTY?",
    "    VMEAN?",
    "    VMAX?",
    "    VMIN?",
    "    VHIGH?",
    "    VLOW?",
    "    VPP?",
    "    VAMPLITUDE?",
    "    VRMS?",
    "    POSDUTY?",
    "    NEGDUTY?",
    "    POSPULSEWIDTH?",
    "    NEGPULSEWIDTH?",
    "    POSOVERSHOOT?",
    "    NEGOVERSHOOT?",
    "    RISINGTIME?",
    "    FALLINGTIME?",
    "    VMIDDLE?",
    "    CYCLEVRMS?",
    "    CYCLEVMEAN?",
    "    RISEDELAY?",
    "    FALLDELAY?",
    "    RISEPRESHOOT?",
    "    FALLPRESHOOT?",
    "    PHASEDELAY?",
};

// Lines that only group others and are no command of their own.
constexpr std::array<std::string_view, 6> kGroups{
    "ACQUIRE:", "CHx:", "HORIZONTAL:", "HORIZONTAL:TRIGGER:", "WFMPRE:", "MEASUREMENT:"};

constexpr std::size_t kIndent = 4;

std::size_t LeadingBlanks(std::string_view line)
{
    return std::min(line.find_first_not_of(' '), line.size());
}

} // namespace

void MonitorLog::AddRow(bool newCommand, std::string_view text)
{
    if (newCommand)
        m_rows.push_back({std::string(text), {}});
    else if (!m_rows.empty())
        m_rows.back().answer = text;
    while (m_rows.size() > static_cast<std::size_t>(m_maximum))
        m_rows.pop_front();
}

void CommandHistory::Add(std::string text)
{
    if (m_entries.size() >= kSize)
        m_entries.pop_back();
    m_entries.push_front(std::move(text));
}

std::string CommandHistory::Reuse(std::size_t index)
{
    if (index >= m_entries.size())
        return {};
    std::string text = std::move(m_entries[index]);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    m_entries.push_front(text);
    return text;
}

std::span<const std::string_view> TemplateTree()
{
    return kTemplateTree;
}

std::string ComposeTemplate(std::span<const std::string_view> lines, std::size_t index)
{
    if (index >= lines.size())
        return {};
    std::string text(lines[index]);
    std::size_t depth = LeadingBlanks(text);
    // Each step up finds the line that encloses the text at its depth and puts it in front.
    for (std::size_t line = index; depth > 0 && line > 0;)
    {
        const std::string_view above = lines[--line];
        if (above.substr(0, depth) == std::string_view(text).substr(0, depth))
            continue;
        const std::string rest = text.substr(depth);
        text = std::string(above) + (above.ends_with(':') ? "" : ":") + rest;
        depth = depth > kIndent ? depth - kIndent : 0;
    }
    return text;
}

std::vector<std::string> TemplateList()
{
    std::vector<std::string> list;
    for (std::size_t index = 0; index < kTemplateTree.size(); ++index)
    {
        std::string text = ComposeTemplate(kTemplateTree, index);
        if (std::ranges::find(kGroups, text) == kGroups.end())
            list.push_back(std::move(text));
    }
    std::ranges::sort(list);
    return list;
}

CommandBoxEdit CommandBoxFor(std::string_view command)
{
    const bool isQuery = command.ends_with('?');
    CommandBoxEdit edit{.text = std::string(command) + (isQuery ? "" : " ")};
    const auto end = static_cast<int>(edit.text.size());
    if (const std::size_t placeholder = command.find('x'); placeholder != std::string_view::npos)
    {
        edit.selectionStart = static_cast<int>(placeholder);
        edit.selectionEnd = edit.selectionStart + 1;
    }
    else
    {
        edit.selectionStart = isQuery ? 0 : end;
        edit.selectionEnd = end;
    }
    return edit;
}

} // namespace kiv
