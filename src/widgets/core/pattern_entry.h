// Judges a bit pattern while it is being typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv
{

struct PatternEntry
{
    bool valid = false;
    /// Whether every bit has been given.
    bool complete = false;
    /// What the field should show instead, once the digits leave no doubt whether "b" or "h" belongs after them.
    std::optional<std::string> withSuffix;
};

/// `bits` is the pattern's length, 1 to 32.
PatternEntry JudgePatternEntry(std::string_view typed, int bits);

/// Whether a character typed at `caret` is the suffix that the field has just added after it, and so only moves the
/// caret past it: typing a pattern with its suffix gives the pattern once, not a second suffix.
bool TypesOverAddedSuffix(std::string_view shown, std::size_t caret, char typed);

} // namespace kiv
