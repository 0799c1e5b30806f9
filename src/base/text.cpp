#include "base/text.h"

#include "base/encoding.h"

#include <algorithm>

namespace kiv
{

std::string_view TrimLeft(std::string_view text, std::string_view characters)
{
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimRight(std::string_view text, std::string_view characters)
{
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(0, last == text.npos ? 0 : last + 1);
}

std::string_view Trim(std::string_view text, std::string_view characters)
{
    return TrimRight(TrimLeft(text, characters), characters);
}

std::string ToUpper(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), ToUpperAscii);
    return result;
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), ToLowerAscii);
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, ToLowerAscii, ToLowerAscii);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != text.npos;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces(static_cast<std::size_t>(std::ranges::count(text, separator)) + 1);
    for (std::string_view& piece : pieces)
        piece = TakeUntil(text, separator);
    return pieces;
}

std::string_view TakeUntil(std::string_view& text, char separator)
{
    const std::string_view piece = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
    return piece;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator)
{
    std::string result;
    for (const std::string& piece : pieces)
    {
        if (&piece != pieces.data())
            result += separator;
        result += piece;
    }
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    for (std::size_t at = text.find(from); at != text.npos && !from.empty(); at = text.find(from))
    {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::string_view TruncateUtf8(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && IsUtf8Continuation(text[bytes]))
        --bytes;
    return text.substr(0, bytes);
}

std::string_view FixedText(std::span<const char> field)
{
    const std::string_view whole(field.data(), field.size());
    return whole.substr(0, whole.find('\0'));
}

void SetFixedText(std::span<char> field, std::string_view text)
{
    if (field.empty())
        return;
    const std::string_view kept = TruncateUtf8(text, field.size() - 1);
    std::char_traits<char>::move(field.data(), kept.data(), kept.size()); // `text` may lie in the field itself.
    std::ranges::fill(field.subspan(kept.size()), '\0');
}

} // namespace kiv
