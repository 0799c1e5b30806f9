// One HTTP exchange of the remote viewer with the server of another copy.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv::web
{

struct HttpExchange
{
    std::string server; ///< a dotted IPv4 address
    int port = 81;
    std::string object; ///< such as "cgi-bin/kivcgi2.exe"
    std::string body;   ///< form-encoded before it is sent; a GET when it is empty
};

/// The most bytes of an answer that the viewer takes.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{512} << 20;

/// How long the viewer waits for the server to connect, to take the request and to answer.
inline constexpr unsigned kRequestTimeoutMs = 5'000;

/// The answer's body; empty when the server cannot be reached, does not answer with "200 OK" in time, or sends more
/// than kMaxAnswerBytes.
std::optional<std::string> HttpRequestToFile(const HttpExchange& exchange);

} // namespace kiv::web
