// The texts that the decode pages and the bus-trigger dialogs show and read back: bit rates, values with don't-care
// bits, and the UART trigger's line of data items.
#pragma once

#include "base/bit_pattern.h"
#include "hwapi/bus_trigger_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

/// "300", "9.6K", "500K", "1.5M"; a rate of millions that is not whole takes `megaDecimals` places ("2.50M").
std::string RateText(std::int32_t bitsPerSecond, int megaDecimals = 1);

/// Reads a rate as typed or as RateText writes it: a leading decimal number, times 1000 for a final "K" and a
/// million for a final "M", either case, cut toward zero. Without a number, 0.
std::int32_t ReadRateText(std::string_view text);

/// A field that the user types as hex ("1Xh"), binary ("10X1b"), decimal ("35") or a character ("'A'").
struct TypedValue
{
    std::int32_t value = 0;
    std::int32_t mask = 0; ///< a clear bit matches anything
    TextForm form = TextForm::Hex;

    friend bool operator==(const TypedValue&, const TypedValue&) = default;
};

/// An empty text, or a lone apostrophe, matches anything. Hex and binary are cut to `bits`; a decimal number is not.
TypedValue ParseValueMask(std::string_view text, int bits);
std::string FormatValueMask(const TypedValue& typed, int bits);

/// A field of `bits` bits typed as a pattern ("1Xh", "10X1b", "35"), as the ARINC 429, MIL-STD-1553, PROFIBUS, SPI
/// and USB triggers take it. An empty or malformed text matches anything.
ValueMask ReadPatternText(std::string_view text, int bits);
/// The field as such a pattern, in hex where its don't-care bits fill whole digits.
std::string PatternText(ValueMask field, int bits);

/// A byte in the hex of the range edits: "1Fh".
std::string HexByteText(std::uint32_t value);

/// The two edits of a field that a trigger compares either by a pattern or against a range (ARINC 429 labels, USB
/// addresses). The record keeps a range's lower end as the field's value and its upper end as the mask.
struct ComparedFieldTexts
{
    std::string first; ///< the pattern, or the lower end
    std::string upper; ///< the upper end; "FFh" beside a pattern, where it is hidden
};
ComparedFieldTexts TextsOfComparedField(ValueMask field, bool range, int bits);
ValueMask ReadComparedField(const ComparedFieldTexts& texts, bool range, int bits);

/// One compared character of the UART trigger.
struct UartItem
{
    std::int32_t value = 0;
    std::int32_t mask = 0;
    UartItemKind kind = UartItemKind::Hex;

    friend bool operator==(const UartItem&, const UartItem&) = default;
};

/// Items separated by commas: "ABC" strings, 'A' characters, 4Xh, 01X1b, decimal or 0x41 numbers. Commas inside
/// quotes belong to the string. Items past the trigger's sixteen are dropped.
std::vector<UartItem> ParseDataString(std::string_view line, int dataBits);
/// The line that gives the items again; consecutive string characters form one string.
std::string FormatDataString(const std::vector<UartItem>& items, int dataBits);

} // namespace kiv
