// One HTTP/1.0 request as it arrives on a connection: cut into lines, parsed and checked while it is read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kiv::web
{

/// What a client may send, at most.
inline constexpr std::size_t kMaxHeaderBytes = 64 * 1024; ///< request line and headers together
inline constexpr std::int64_t kMaxBodyBytes = 1024 * 1024;

struct HttpRequest
{
    /// The value of a header, whose name is matched in any case; empty when the request has none.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;

    std::string method;
    std::string url; ///< percent-decoded, without the query
    std::string version;
    std::string query; ///< as received, after the first '?'
    bool hasQuery = false;
    /// By lower-case name; a later header replaces an earlier one, except that a Content-Length that differs from an
    /// earlier one refuses the request.
    std::map<std::string, std::string> headers;
    std::string body;
    std::int64_t contentLength = 0;
};

/// True for bytes that must never reach a path, a command line or an environment block: NUL, the other control
/// characters and DEL.
bool HasControlBytes(std::string_view text);

class RequestReader
{
public:
    enum class State
    {
        RequestLine,
        Headers,
        Body,
        Complete,
    };

    /// Takes the next bytes received. Bytes after the end of the request are ignored.
    void Feed(std::span<const char> bytes);

    State GetState() const { return m_state; }
    bool IsComplete() const { return m_state == State::Complete; }
    /// Set when the request was refused while it was read (400); it is then complete.
    std::optional<int> Refusal() const { return m_refusal; }
    const HttpRequest& Request() const { return m_request; }

private:
    void TakeLine();
    void TakeRequestLine(std::string_view line);
    void TakeHeader(std::string_view line);
    void EndHeaders();
    void TakeBody(std::span<const char> bytes);
    void Refuse();

    HttpRequest m_request;
    State m_state = State::RequestLine;
    std::optional<int> m_refusal;
    std::string m_line;
    std::size_t m_headerBytes = 0;
};

} // namespace kiv::web
