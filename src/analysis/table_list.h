// A list view that shows a table of measurement texts and offers to copy it.
#pragma once

#include "analysis/core/text_table.h"
#include "win/controls.h"

namespace kiv
{

class TableList : public win::ListView
{
public:
    using ListView::ListView;

    /// Adds the table's columns and rows. Columns after the first are `valueWidth` pixels wide.
    void Build(const TextTable& table, int valueWidth, int alignment) const;
    /// Brings the cells up to date, touching only those that differ.
    void ShowCells(const TextTable& table) const;

    /// For a right click on the list: shows the Copy menu. True when the user chose "Copy".
    [[nodiscard]] bool WantsCopy(const NMHDR& notification) const;
};

} // namespace kiv
