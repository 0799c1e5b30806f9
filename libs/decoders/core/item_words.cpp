#include "decoders/core/item_words.h"

#include "hwapi/decoder_library.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kiv::decoders
{
namespace
{

using Characters = std::array<char, sizeof(std::int32_t)>;

} // namespace

void PackText(std::string_view text, std::vector<std::int32_t>& words)
{
    text = text.substr(0, kMostWordsPerField * sizeof(Characters));
    do
    {
        Characters characters{};
        text.remove_prefix(text.copy(characters.data(), characters.size()));
        words.push_back(std::bit_cast<std::int32_t>(characters));
    } while (!text.empty());
}

std::string UnpackText(std::span<const std::int32_t> words)
{
    std::string text;
    for (const std::int32_t word : words)
    {
        const auto characters = std::bit_cast<Characters>(word);
        text.append(characters.begin(), std::ranges::find(characters, '\0'));
    }
    return text;
}

} // namespace kiv::decoders
