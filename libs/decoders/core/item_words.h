// The item words of a field. KivDataConv is given no settings, so the words carry the field's finished text, four
// characters in each, first character in the lowest byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::decoders
{

// Appends one word or more. Text beyond what the most words of a field can hold is dropped.
void PackText(std::string_view text, std::vector<std::int32_t>& words);

std::string UnpackText(std::span<const std::int32_t> words);

} // namespace kiv::decoders
