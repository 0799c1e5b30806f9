#include "base/encoding.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kiv
{
namespace
{

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

/// The smallest code point that needs 1, 2, 3 and 4 bytes of UTF-8.
constexpr std::array<char32_t, 4> kFirstOfLength{0, 0x80, 0x800, kFirstPaired};

constexpr bool IsSurrogate(char32_t code)
{
    return code >= kHighSurrogates && code < kSurrogatesEnd;
}

char32_t TakeCodePoint(std::string_view& utf8)
{
    const auto lead = static_cast<unsigned char>(utf8.front());
    utf8.remove_prefix(1);
    const auto length = static_cast<std::size_t>(std::countl_one(lead));
    if (length == 0)
        return lead;
    if (length == 1 || length > kFirstOfLength.size())
        return kReplacement;

    char32_t code = lead & 0x7Fu >> length;
    for (std::size_t i = 1; i < length; ++i)
    {
        if (utf8.empty() || !IsUtf8Continuation(utf8.front()))
            return kReplacement;
        code = code << 6 | (static_cast<unsigned char>(utf8.front()) & 0x3Fu);
        utf8.remove_prefix(1);
    }
    return code < kFirstOfLength[length - 1] || code > kLastCodePoint || IsSurrogate(code) ? kReplacement : code;
}

char32_t TakeCodePoint(std::u16string_view& utf16)
{
    const char32_t first = utf16.front();
    utf16.remove_prefix(1);
    if (!IsSurrogate(first))
        return first;
    if (first >= kLowSurrogates || utf16.empty() || utf16.front() < kLowSurrogates || utf16.front() >= kSurrogatesEnd)
        return kReplacement;
    const char32_t second = utf16.front();
    utf16.remove_prefix(1);
    return kFirstPaired + ((first - kHighSurrogates) << 10) + (second - kLowSurrogates);
}

void AppendCodePoint(std::string& utf8, char32_t code)
{
    constexpr std::array<char32_t, 4> kLeadMarks{0x00, 0xC0, 0xE0, 0xF0};
    auto following =
        static_cast<std::size_t>(std::ranges::upper_bound(kFirstOfLength, code) - kFirstOfLength.begin() - 1);
    utf8 += static_cast<char>(kLeadMarks[following] | code >> 6 * following);
    while (following-- > 0)
        utf8 += static_cast<char>(0x80 | (code >> 6 * following & 0x3F));
}

void AppendCodePoint(std::u16string& utf16, char32_t code)
{
    if (code < kFirstPaired)
    {
        utf16 += static_cast<char16_t>(code);
        return;
    }
    utf16 += static_cast<char16_t>(kHighSurrogates + ((code - kFirstPaired) >> 10));
    utf16 += static_cast<char16_t>(kLowSurrogates + (code & 0x3FF));
}

/// Code page 1252 is Latin-1 but for these 32 bytes.
constexpr char16_t kFirstSpecialByte = 0x80;
constexpr std::u16string_view kSpecialCharacters = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
static_assert(kSpecialCharacters.size() == 32);

constexpr bool IsSpecialByte(char32_t code)
{
    return code >= kFirstSpecialByte && code < kFirstSpecialByte + kSpecialCharacters.size();
}

std::string Encode1252(std::u16string_view text)
{
    std::string bytes;
    while (!text.empty())
    {
        const char32_t code = TakeCodePoint(text);
        if (code <= 0xFF && !IsSpecialByte(code))
            bytes += static_cast<char>(code);
        else if (const auto at = std::ranges::find(kSpecialCharacters, code); at != kSpecialCharacters.end())
            bytes += static_cast<char>(kFirstSpecialByte + (at - kSpecialCharacters.begin()));
        else
            bytes += '?';
    }
    return bytes;
}

std::u16string Decode1252(std::string_view bytes)
{
    std::u16string text;
    for (const char byte : bytes)
    {
        const char16_t code = static_cast<unsigned char>(byte);
        text += IsSpecialByte(code) ? kSpecialCharacters[static_cast<std::size_t>(code - kFirstSpecialByte)] : code;
    }
    return text;
}

constinit AnsiCodec g_ansiCodec{Encode1252, Decode1252};

/// ASCII is the same in every ANSI code page, and most of what we exchange.
bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

constexpr bool kPathsAreUtf16 = sizeof(std::filesystem::path::value_type) == sizeof(char16_t);

} // namespace

std::u16string ToUtf16(std::string_view utf8)
{
    std::u16string utf16;
    utf16.reserve(utf8.size());
    while (!utf8.empty())
        AppendCodePoint(utf16, TakeCodePoint(utf8));
    return utf16;
}

std::string ToUtf8(std::u16string_view utf16)
{
    std::string utf8;
    utf8.reserve(utf16.size());
    while (!utf16.empty())
        AppendCodePoint(utf8, TakeCodePoint(utf16));
    return utf8;
}

void InstallAnsiCodec(AnsiCodec codec)
{
    g_ansiCodec = codec;
}

std::string ToAnsi(std::string_view utf8)
{
    return IsAscii(utf8) ? std::string(utf8) : g_ansiCodec.encode(ToUtf16(utf8));
}

std::string FromAnsi(std::string_view ansi)
{
    return IsAscii(ansi) ? std::string(ansi) : ToUtf8(g_ansiCodec.decode(ansi));
}

std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    using Native = std::filesystem::path::string_type;
    if constexpr (kPathsAreUtf16)
    {
        const std::u16string utf16 = ToUtf16(utf8);
        return Native(utf16.begin(), utf16.end());
    }
    return Native(utf8.begin(), utf8.end());
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    const auto& native = path.native();
    if constexpr (kPathsAreUtf16)
        return ToUtf8(std::u16string(native.begin(), native.end()));
    return std::string(native.begin(), native.end());
}

} // namespace kiv
