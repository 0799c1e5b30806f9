#include "remote/core/web/url_coding.h"

#include "base/text.h"

namespace kiv::web
{
namespace
{

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void AppendHex(std::string& text, unsigned char byte, const char* digits)
{
    text += '%';
    text += digits[byte >> 4];
    text += digits[byte & 15];
}

} // namespace

std::string UrlDecodePath(std::string_view text, PlusRule plus)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+' && plus == PlusRule::MeansSpace)
            decoded += ' ';
        else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%')
            decoded += '%', ++i;
        else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        }
        else
            decoded += c;
    }
    return decoded;
}

std::string UrlEncode(std::string_view text)
{
    std::string encoded;
    for (const char c : text)
    {
        if (IsAsciiDigit(c) || IsAsciiLetter(c) || c == '=' || c == '-')
            encoded += c;
        else if (c == ' ')
            encoded += '+';
        else
            AppendHex(encoded, static_cast<unsigned char>(c), "0123456789abcdef");
    }
    return encoded;
}

std::string PercentEncodePath(std::string_view text)
{
    std::string encoded;
    for (const char c : text)
    {
        if (IsAsciiDigit(c) || IsAsciiLetter(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            encoded += c;
        else
            AppendHex(encoded, static_cast<unsigned char>(c), "0123456789ABCDEF");
    }
    return encoded;
}

std::string HtmlEscape(std::string_view text)
{
    std::string escaped;
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace kiv::web
