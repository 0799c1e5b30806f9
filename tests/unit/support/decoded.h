// A decoder's output as lists of texts.
#pragma once

#include "base/text.h"
#include "decoders/core/item_words.h"
#include "decoders/core/output.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kiv::test
{

/// The texts of the boxed fields, in order.
inline std::vector<std::string> FieldTexts(const decoders::Output& output)
{
    std::vector<std::string> texts;
    const auto positions = output.Positions();
    for (auto first = positions.begin(); first != positions.end();)
    {
        const auto next = std::upper_bound(first, positions.end(), *first);
        const std::string text = decoders::UnpackText(output.Words().subspan(first - positions.begin(), next - first));
        if (text != "I")
            texts.emplace_back(Trim(text));
        first = next;
    }
    return texts;
}

/// The report's rows behind their sample index, without empty cells at the end.
inline std::vector<std::string> RowTexts(const decoders::Output& output)
{
    std::vector<std::string> rows;
    std::string_view lines = output.ReportText();
    for (TakeUntil(lines, '\n'); !lines.empty();)
    {
        std::string_view row = TakeUntil(lines, '\n');
        TakeUntil(row, ',');
        rows.emplace_back(TrimRight(row, ","));
    }
    return rows;
}

} // namespace kiv::test
