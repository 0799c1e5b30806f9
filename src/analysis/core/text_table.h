// A table of measurement texts, as the list windows show, copy and save it.
#pragma once

#include <string>
#include <vector>

namespace kiv
{

struct TextTable
{
    using Row = std::vector<std::string>;

    /// The titles and then the rows, cells separated by commas and lines ended by CR LF.
    [[nodiscard]] std::string ToCsv() const;

    friend bool operator==(const TextTable&, const TextTable&) = default;

    Row titles;
    std::vector<Row> rows; ///< A row may be shorter than the titles, or empty.
};

} // namespace kiv
