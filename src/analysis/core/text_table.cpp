#include "analysis/core/text_table.h"

#include <string_view>

namespace kiv
{
namespace
{

void AppendLine(std::string& text, const TextTable::Row& cells)
{
    std::string_view separator;
    for (const std::string& cell : cells)
    {
        text.append(separator).append(cell);
        separator = ",";
    }
    text += "\r\n";
}

} // namespace

std::string TextTable::ToCsv() const
{
    std::string text;
    AppendLine(text, titles);
    for (const Row& row : rows)
    {
        AppendLine(text, row);
    }
    return text;
}

} // namespace kiv
