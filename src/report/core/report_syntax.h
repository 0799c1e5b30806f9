// The text in which a decoder library describes its packets for the Report window.
//
// The first line is the header: a palette code, then the column names, separated by commas. Every further line is a
// packet: a colour code, its sample index, then its cells. A colour code is "|@", two base-32 palette indexes for
// each column and "|@" again, or "||", twelve hexadecimal digits for each column and "||" again.
#pragma once

#include "base/geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

struct CellColours
{
    friend bool operator==(CellColours, CellColours) = default;

    Colour text = kBlack;
    Colour background = kWhite;
};

using ReportPalette = std::array<Colour, 32>;

/// The parts of a packet's line.
struct PacketLine
{
    /// Saving and copying leave out a row whose colour code does not close as it opened.
    bool IsWellClosed() const { return colourCode.substr(0, 2) == colourCode.substr(colourCode.size() - 2); }

    std::string_view colourCode; ///< with both of its pairs
    std::int64_t sampleIndex = 0;
    std::string_view cells; ///< behind the first comma
};

/// Nothing for a line without a colour code or without a comma.
std::optional<PacketLine> ParsePacketLine(std::string_view line);

/// The colours that a code gives a column, 0 being the time stamp; nothing for "X", a bad digit or a short code.
std::optional<CellColours> ParseColourCode(std::string_view code, std::size_t column, const ReportPalette& palette);

/// Takes over the entries of a header's palette code. Any other text leaves the palette as it is.
void ParsePalette(std::string_view code, ReportPalette& palette);

/// Splits at commas, with double quotes and backslash escapes, keeping empty fields.
std::vector<std::string> SplitFields(std::string_view text);

/// A number of samples as a time with up to six decimals: "-1.5 us", "2 S", "0". Without a rate it is "0".
std::string FormatTimeText(std::int64_t sampleRate, std::int64_t samples);

} // namespace kiv
