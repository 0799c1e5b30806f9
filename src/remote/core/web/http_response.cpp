#include "remote/core/web/http_response.h"

#include "base/text.h"

#include <array>
#include <utility>

namespace kiv::web
{

std::string_view StatusText(int code)
{
    static constexpr std::array<std::pair<int, std::string_view>, 9> kTexts{{
        {200, "200 OK"},
        {302, "302 Redirection"},
        {304, "304 Not Modified"},
        {400, "400 Bad Request"},
        {403, "403 Forbidden"},
        {404, "404 Not Found"},
        {500, "500 Internal Server Error"},
        {501, "501 Not Implemented"},
        {503, "503 Service Unavailable"},
    }};
    for (const auto& [known, text] : kTexts)
        if (known == code)
            return text;
    return "500 Internal Server Error";
}

std::string StatusHead(std::string_view statusText, HttpTime now)
{
    std::string head = "HTTP/1.0 " + std::string(statusText) + "\r\n";
    head += HeaderLine("Server", kServerSoftware);
    head += HeaderLine("Date", FormatHttpDate(now));
    return head;
}

std::string StatusHead(int code, HttpTime now)
{
    return StatusHead(StatusText(code), now);
}

std::string HeaderLine(std::string_view name, std::string_view value)
{
    return std::string(name) + ": " + std::string(value) + "\r\n";
}

CgiHead ParseCgiHead(std::string_view output)
{
    CgiHead head;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos)
        {
            head.bodyOffset = output.size(); // an unfinished last line is dropped
            return head;
        }
        std::string line;
        for (const char c : output.substr(start, end - start))
            if (c != '\r')
                line += c;
        start = end + 1;
        if (line.empty())
        {
            head.bodyOffset = start;
            return head;
        }
        if (const std::size_t colon = line.find(':'); colon != std::string::npos)
        {
            const std::string_view name = Trim(std::string_view(line).substr(0, colon));
            const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
            if (EqualsNoCase(name, "Status"))
            {
                head.statusText = std::string(value);
                continue;
            }
            if (EqualsNoCase(name, "Location"))
                head.statusText = std::string(StatusText(302));
        }
        head.headerLines += line + "\r\n";
    }
}

} // namespace kiv::web
