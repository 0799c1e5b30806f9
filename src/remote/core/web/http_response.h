// The parts of a response that the server writes: status lines, headers, and the head of a CGI program's output.
#pragma once

#include "remote/core/web/http_date.h"

#include <optional>
#include <string>
#include <string_view>

namespace kiv::web
{

/// The server's name in its responses and in SERVER_SOFTWARE.
inline constexpr std::string_view kServerSoftware = "MS-MFC-HttpSvr/1.0";

/// "404 Not Found" and the like; "500 Internal Server Error" for a code the server never writes.
std::string_view StatusText(int code);

/// The status line with the "Server" and "Date" headers.
std::string StatusHead(std::string_view statusText, HttpTime now);
std::string StatusHead(int code, HttpTime now);

std::string HeaderLine(std::string_view name, std::string_view value);

/// What a CGI program's output says about its response.
struct CgiHead
{
    std::optional<std::string> statusText; ///< from "Status", or the redirection text after "Location"
    std::string headerLines;               ///< the lines passed on, each ended by CR LF
    std::size_t bodyOffset = 0;            ///< where the body begins; the end of the text when it has no empty line
};

/// Reads the head of `output`, which may be only the first part of a longer output.
CgiHead ParseCgiHead(std::string_view output);

} // namespace kiv::web
