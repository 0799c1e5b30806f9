// Splitting a line into fields, with quotes and escapes. For plain separators see Split in base/text.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

struct SplitOptions
{
    bool quotes = false;      ///< Separators between double quotes belong to the field; the closing quote ends it.
    std::size_t maxCount = 0; ///< 0 for no limit.
    bool trim = false;
    bool escapes = false; ///< A backslash is dropped and the character after it is taken as it is.
    bool keepEmpty = false;
};

/// The fields between any of the `separators`; none if the text or the separators are empty.
std::vector<std::string> SplitText(std::string_view text, std::string_view separators, SplitOptions options = {});

} // namespace kiv
