// Conversions between the program's UTF-8, Windows' UTF-16, the ANSI code page of files and peers, and paths.
// None of them fails: what is malformed becomes U+FFFD, and what the code page lacks becomes "?".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv
{

constexpr bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

/// Converts between UTF-16 and the system's ANSI code page.
struct AnsiCodec
{
    std::string (*encode)(std::u16string_view text);
    std::u16string (*decode)(std::string_view bytes);
};

/// Call once at start, before other threads run. Until then the code page is 1252.
void InstallAnsiCodec(AnsiCodec codec);

std::string ToAnsi(std::string_view utf8);
std::string FromAnsi(std::string_view ansi);

/// Use these two rather than path's own conversions, which throw on malformed names.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

} // namespace kiv
