#include "remote/core/web/http_request.h"

#include "base/text.h"
#include "remote/core/web/url_coding.h"

#include <algorithm>
#include <utility>

namespace kiv::web
{
namespace
{

constexpr int kBadRequest = 400;
constexpr std::string_view kContentLength = "content-length";

std::string_view SkipBlanks(std::string_view text)
{
    return TrimLeft(text, " \t");
}

// A decimal number of digits only; nothing for a sign, a blank inside or a value beyond the limit.
std::optional<std::int64_t> ContentLength(std::string_view text)
{
    text = Trim(text, " \t");
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text)
    {
        if (!IsAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Two lengths that differ leave the end of the body in doubt, and whoever passed the request on may have taken the
// other one; a repeated equal length says nothing new.
bool ContradictsEarlierLength(const HttpRequest& request, std::string_view value)
{
    const auto earlier = request.headers.find(std::string(kContentLength));
    return earlier != request.headers.end() && Trim(earlier->second, " \t") != Trim(value, " \t");
}

} // namespace

std::string HttpRequest::Header(std::string_view name) const
{
    const auto header = headers.find(ToLower(name));
    return header == headers.end() ? std::string() : header->second;
}

bool HttpRequest::HasHeader(std::string_view name) const
{
    return headers.contains(ToLower(name));
}

bool HasControlBytes(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

void RequestReader::Feed(std::span<const char> bytes)
{
    std::size_t used = 0;
    while (used < bytes.size() && (m_state == State::RequestLine || m_state == State::Headers))
    {
        const char c = bytes[used++];
        if (++m_headerBytes > kMaxHeaderBytes)
            return Refuse();
        if (c == '\n')
            TakeLine();
        else if (c != '\r')
            m_line += c;
    }
    if (m_state == State::Body)
        TakeBody(bytes.subspan(used));
}

void RequestReader::TakeLine()
{
    const std::string line = std::exchange(m_line, {});
    if (line.empty())
        return EndHeaders();
    if (m_state == State::RequestLine)
        TakeRequestLine(line);
    else
        TakeHeader(line);
}

void RequestReader::TakeRequestLine(std::string_view line)
{
    m_state = State::Headers;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return;
    m_request.method = line.substr(0, space);
    std::string_view rest = SkipBlanks(line.substr(space + 1));
    std::string_view url;
    if (const std::size_t end = rest.find(' '); end != std::string_view::npos)
    {
        url = rest.substr(0, end);
        m_request.version = SkipBlanks(rest.substr(end + 1));
    }
    else
        url = TrimRight(rest, " \t");

    if (const std::size_t mark = url.find('?'); mark != std::string_view::npos)
    {
        m_request.query = url.substr(mark + 1);
        m_request.hasQuery = true;
        url = url.substr(0, mark);
    }
    m_request.url = UrlDecodePath(url, PlusRule::Keep);
    if (HasControlBytes(line) || HasControlBytes(m_request.url) ||
        HasControlBytes(UrlDecodePath(m_request.query, PlusRule::MeansSpace)))
        Refuse();
}

void RequestReader::TakeHeader(std::string_view line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    const std::string_view value = SkipBlanks(line.substr(colon + 1));
    // A tab may fold a value; every other control byte is refused.
    std::string withoutTabs(value);
    std::ranges::replace(withoutTabs, '\t', ' ');
    if (HasControlBytes(line.substr(0, colon)) || HasControlBytes(withoutTabs))
        return Refuse();
    std::string name = ToLower(line.substr(0, colon));
    if (name == kContentLength && ContradictsEarlierLength(m_request, value))
        return Refuse();
    m_request.headers[std::move(name)] = std::string(value);
}

void RequestReader::EndHeaders()
{
    m_state = State::Body;
    if (!m_request.HasHeader("Content-Length"))
    {
        m_state = State::Complete;
        return;
    }
    const auto length = ContentLength(m_request.Header("Content-Length"));
    if (!length || *length > kMaxBodyBytes)
        return Refuse();
    m_request.contentLength = *length;
    if (*length == 0)
        m_state = State::Complete;
}

void RequestReader::TakeBody(std::span<const char> bytes)
{
    const auto room = static_cast<std::size_t>(m_request.contentLength) - m_request.body.size();
    m_request.body.append(bytes.data(), std::min(room, bytes.size()));
    if (m_request.body.size() == static_cast<std::size_t>(m_request.contentLength))
        m_state = State::Complete;
}

void RequestReader::Refuse()
{
    m_refusal = kBadRequest;
    m_state = State::Complete;
    m_line.clear();
}

} // namespace kiv::web
