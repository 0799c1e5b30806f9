#include "acquisition/core/stack_order.h"

#include <algorithm>

#include "base/text.h"

namespace kiv
{

StackOrder::StackOrder(std::span<const std::string> deviceIds)
{
    for (const std::string& id : deviceIds)
        m_rows.push_back({.deviceId = id, .selected = true, .position = static_cast<int>(m_rows.size())});
}

void StackOrder::Restore(std::span<const StackedUnit> remembered)
{
    remembered = remembered.first(std::min(remembered.size(), m_rows.size()));
    if (!std::ranges::is_permutation(m_rows, remembered, {}, &Row::deviceId, &StackedUnit::deviceId))
        return;
    DeselectAll();
    int position = 0;
    for (const StackedUnit& unit : remembered)
    {
        const auto row = std::ranges::find(m_rows, unit.deviceId, &Row::deviceId);
        row->position = position++;
        Select(static_cast<std::size_t>(row - m_rows.begin()), unit.selected);
    }
}

bool StackOrder::SelectNamed(std::span<const std::string> deviceIds)
{
    DeselectAll();
    bool allFound = true;
    for (const std::string& id : deviceIds)
    {
        const auto row = std::ranges::find_if(m_rows, [&](const Row& r) { return EqualsNoCase(r.deviceId, id); });
        if (row == m_rows.end())
            allFound = false;
        else
            Select(static_cast<std::size_t>(row - m_rows.begin()), true);
    }
    return allFound;
}

void StackOrder::MoveTo(std::size_t row, int position)
{
    if (!m_rows[row].selected || position < 0 || position >= SelectedCount())
        return;
    Select(row, false);
    for (Row& other : m_rows)
        if (other.selected && other.position >= position)
            ++other.position;
    m_rows[row].selected = true;
    m_rows[row].position = position;
}

void StackOrder::Select(std::size_t row, bool selected)
{
    Row& changed = m_rows[row];
    if (changed.selected == selected)
        return;
    changed.selected = selected;
    if (selected)
    {
        changed.position = SelectedCount() - 1;
        return;
    }
    for (Row& other : m_rows)
        if (other.selected && other.position > changed.position)
            --other.position;
}

int StackOrder::SelectedCount() const
{
    return static_cast<int>(std::ranges::count(m_rows, true, &Row::selected));
}

std::vector<int> StackOrder::Positions() const
{
    std::vector<int> positions;
    positions.reserve(m_rows.size());
    int nextSpare = SelectedCount();
    for (const Row& row : m_rows)
        positions.push_back(row.selected ? row.position : nextSpare++);
    return positions;
}

std::vector<StackedUnit> StackOrder::Units() const
{
    const std::vector<int> positions = Positions();
    std::vector<StackedUnit> units(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        units[static_cast<std::size_t>(positions[row])] = {m_rows[row].deviceId, m_rows[row].selected};
    return units;
}

void StackOrder::DeselectAll()
{
    for (Row& row : m_rows)
        row.selected = false;
}

} // namespace kiv
