#include "remote/core/web/letters.h"

namespace kiv::web
{
namespace
{

constexpr bool IsLetter(char c)
{
    return c >= 'A' && c <= 'P';
}

} // namespace

void EncodeLetters(std::string& destination, std::span<const std::uint8_t> source)
{
    destination.reserve(destination.size() + 2 * source.size());
    for (const std::uint8_t byte : source)
    {
        destination += static_cast<char>('A' + (byte & 15));
        destination += static_cast<char>('A' + (byte >> 4));
    }
}

std::size_t DecodeLetters(std::span<std::uint8_t> destination, std::string_view source)
{
    const std::size_t letters = 2 * destination.size();
    if (source.size() < letters)
        return 0;
    for (std::size_t i = 0; i < letters; ++i)
        if (!IsLetter(source[i]))
            return 0;
    for (std::size_t i = 0; i < destination.size(); ++i)
        destination[i] = static_cast<std::uint8_t>((source[2 * i] - 'A') + 16 * (source[2 * i + 1] - 'A'));
    return letters;
}

} // namespace kiv::web
