#include "decoders/core/value_text.h"

#include <array>
#include <string_view>

namespace kiv::decoders
{
namespace
{

std::string Digits(std::uint64_t value, int bits, int bitsPerDigit)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    for (int shift = (bits - 1) / bitsPerDigit * bitsPerDigit; shift >= 0; shift -= bitsPerDigit)
        text += kDigits[static_cast<std::size_t>(value >> shift) & ((1U << bitsPerDigit) - 1)];
    return text;
}

std::string CharacterText(std::uint8_t code)
{
    constexpr std::array<std::string_view, 33> kNames = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT",  "LF",  "VT", "FF", "CR", "SO", "SI", "DLE",
        "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US", "SP"};
    constexpr std::string_view kReportSyntax = "\"\\|";

    const char character = static_cast<char>(code);
    if (code > ' ' && code <= '~' && kReportSyntax.find(character) == std::string_view::npos)
        return {character};
    std::string text = "<";
    text += code < kNames.size() ? std::string(kNames[code]) : HexText(code, 8);
    return text += '>';
}

std::string AsciiText(std::uint64_t value, int bits)
{
    std::string text;
    for (int shift = (bits - 1) / 8 * 8; shift >= 0; shift -= 8)
    {
        const auto code = static_cast<std::uint8_t>(value >> shift);
        // The spare bits of a 9-bit word are no character of their own unless they hold something.
        if (code != 0 || shift == 0 || shift + 8 <= bits)
            text += CharacterText(code);
    }
    return text;
}

} // namespace

std::string HexText(std::uint64_t value, int bits)
{
    return Digits(value, bits, 4);
}

std::string OctalText(std::uint64_t value, int bits)
{
    return Digits(value, bits, 3);
}

std::string BinaryText(std::uint64_t value, int bits)
{
    return Digits(value, bits, 1);
}

std::string ValueText(std::uint64_t value, int bits, DataFormat format)
{
    switch (format)
    {
    case DataFormat::Dec:
        return std::to_string(value);
    case DataFormat::Bin:
        return BinaryText(value, bits);
    case DataFormat::Ascii:
        return AsciiText(value, bits);
    default:
        return HexText(value, bits);
    }
}

std::string NumberText(std::uint64_t value, int bits, DataFormat format)
{
    return ValueText(value, bits, format == DataFormat::Ascii ? DataFormat::Hex : format);
}

void AppendSpaced(std::string& list, std::string_view text)
{
    if (!list.empty() && !text.empty())
        list += ' ';
    list += text;
}

} // namespace kiv::decoders
