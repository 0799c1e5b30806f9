// The table of interface texts. Use woSys to look one up.
#pragma once

#include "instrument/text_ids.h"

#include <span>
#include <string_view>

namespace kiv
{

struct TextEntry
{
    TextId id;
    std::string_view english;
    std::string_view chineseTraditional;
    std::string_view chineseSimplified;
    std::string_view french;
    std::string_view spanish;
};

/// Sorted by id.
std::span<const TextEntry> AllTexts();

} // namespace kiv
