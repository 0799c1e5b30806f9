// Reading the arguments of a remote command. The dispatcher has upper-cased the whole text; arguments are words
// separated by single blanks, word 0 being the keyword itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kiv
{

/// Word `n`; nothing when the command has fewer words or the word is empty (two blanks in a row).
std::optional<std::string_view> CommandWord(std::string_view command, int n);

/// What follows the matched keyword, with one blank skipped if one follows it.
std::string_view ArgumentText(std::string_view command, int keywordLength);

/// Picoseconds per unit of a time that ends in "PS", "NS", "US", "MS" or "S", in any case; `bare` for any other end.
/// "PS" is picoseconds, so that the "ps" of a reply can be sent back.
std::int64_t TimeUnitPs(std::string_view text, std::int64_t bare);

/// A unit that an argument may name, and what a number in it is worth in the command's own unit.
struct UnitWord
{
    std::string_view text;
    double factor;
};

/// The factor of the first unit that `word` contains, in the order given (so "mv" goes before "v"); 1 without one.
double FirstUnit(std::string_view word, std::span<const UnitWord> units);

} // namespace kiv
