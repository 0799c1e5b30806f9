// Small operations on UTF-8 text. Case and white space mean their ASCII forms, whatever the locale.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

inline constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr char ToUpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool IsAsciiLetter(char c)
{
    return ToUpperAscii(c) != ToLowerAscii(c);
}

[[nodiscard]] std::string_view TrimLeft(std::string_view text, std::string_view characters = kWhiteSpace);
[[nodiscard]] std::string_view TrimRight(std::string_view text, std::string_view characters = kWhiteSpace);
[[nodiscard]] std::string_view Trim(std::string_view text, std::string_view characters = kWhiteSpace);

[[nodiscard]] std::string ToUpper(std::string_view text);
[[nodiscard]] std::string ToLower(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);

/// The pieces between the separators, empty ones included: always one more than there are separators.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// Removes the text up to and including the first separator (all of it if there is none); gives what stood before.
std::string_view TakeUntil(std::string_view& text, char separator);

std::string Join(std::span<const std::string> pieces, std::string_view separator);

[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The longest start of `text` that has at most `bytes` bytes and does not end inside a character.
[[nodiscard]] std::string_view TruncateUtf8(std::string_view text, std::size_t bytes);

/// The text in a fixed character array of a record: up to its first NUL, or all of it if it has none.
std::string_view FixedText(std::span<const char> field);

/// Stores as much of `text` as fits before a NUL, and fills the rest of the array with NULs.
void SetFixedText(std::span<char> field, std::string_view text);

} // namespace kiv
