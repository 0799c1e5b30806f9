// Decoded values as text.
#pragma once

#include "hwapi/decode_bus_fields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::decoders
{

// Zero-padded to the digits that a value of `bits` bits can need.
std::string HexText(std::uint64_t value, int bits);
std::string OctalText(std::uint64_t value, int bits);
std::string BinaryText(std::uint64_t value, int bits);

// A value of `bits` bits in the user's format; an unknown format is Hex. ASCII gives one character per byte, with
// control characters by name ("<CR>") and by number what the report text cannot carry ("<7C>").
std::string ValueText(std::uint64_t value, int bits, DataFormat format);

// The same for an address or another number that is never a character: ASCII gives Hex.
std::string NumberText(std::uint64_t value, int bits, DataFormat format);

// Adds `text` to a list whose entries are separated by blanks.
void AppendSpaced(std::string& list, std::string_view text);

} // namespace kiv::decoders
