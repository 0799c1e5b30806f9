#include "analysis/table_list.h"

#include "instrument/messages.h"
#include "win/menu.h"
#include "win/system.h"

namespace kiv
{

void TableList::Build(const TextTable& table, int valueWidth, int alignment) const
{
    constexpr int kNameWidth = 150;
    for (const std::string& title : table.titles)
    {
        AddColumn(title, ColumnCount() == 0 ? kNameWidth : valueWidth, alignment);
    }
    while (RowCount() < std::ssize(table.rows))
    {
        AddRow("");
    }
    ShowCells(table);
}

void TableList::ShowCells(const TextTable& table) const
{
    for (int row = 0; const TextTable::Row& cells : table.rows)
    {
        for (int column = 0; column < std::ssize(table.titles); ++column)
        {
            const std::string text = column < std::ssize(cells) ? cells[column] : std::string();
            if (text != CellText(row, column))
            {
                SetCellText(row, column, text);
            }
        }
        ++row;
    }
}

bool TableList::WantsCopy(const NMHDR& notification) const
{
    if (notification.hwndFrom != Hwnd() || notification.code != NM_RCLICK)
    {
        return false;
    }
    constexpr auto kCopy = static_cast<int>(Command::Copy);
    const win::PopupMenu menu;
    menu.Add(kCopy, "Copy");
    return menu.Track(Parent(), win::PointerPosition()) == kCopy;
}

} // namespace kiv
