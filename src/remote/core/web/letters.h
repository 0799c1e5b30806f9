// The letter coding of binary data in the bridge's answers: each byte as two letters from 'A' to 'P', low half first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kiv::web
{

/// Appends 2n letters for the n bytes.
void EncodeLetters(std::string& destination, std::span<const std::uint8_t> source);

/// Fills `destination` from the first 2 × its size letters of `source`, and gives the number of letters taken: 0, with
/// nothing written, when `source` is shorter or holds anything but the letters 'A' to 'P'.
std::size_t DecodeLetters(std::span<std::uint8_t> destination, std::string_view source);

} // namespace kiv::web
