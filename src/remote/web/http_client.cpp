#include "remote/web/http_client.h"

#include "remote/core/web/url_coding.h"
#include "win/convert.h"

#include <array>
#include <windows.h>
#include <wininet.h>

namespace kiv::web
{
namespace
{

struct InternetCloser
{
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

void SetTimeouts(HINTERNET session)
{
    DWORD timeout = kRequestTimeoutMs;
    for (const DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(session, option, &timeout, sizeof(timeout));
}

} // namespace

std::optional<std::string> HttpRequestToFile(const HttpExchange& exchange)
{
    const std::string body = UrlEncode(exchange.body);
    const Internet session(InternetOpenW(L"ZorvaKIV", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return std::nullopt;
    SetTimeouts(session.get());
    const Internet connection(InternetConnectW(session.get(), win::ToWide(exchange.server).c_str(),
                                               static_cast<INTERNET_PORT>(exchange.port), L"anonymous", L"",
                                               INTERNET_SERVICE_HTTP, 0, 1));
    if (!connection)
        return std::nullopt;
    constexpr DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_CACHE_WRITE;
    const Internet request(HttpOpenRequestW(connection.get(), body.empty() ? L"GET" : L"POST",
                                            win::ToWide(exchange.object).c_str(), L"HTTP/1.0", nullptr, nullptr, kFlags,
                                            1));
    if (!request)
        return std::nullopt;
    const wchar_t* headers = L"Accept: text/*\r\nUser-Agent: ZorvaKIV\r\nAccept-Language: en-us\r\n";
    HttpAddRequestHeadersW(request.get(), headers, static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    std::string data = body;
    if (!HttpSendRequestW(request.get(), nullptr, 0, data.empty() ? nullptr : data.data(),
                          static_cast<DWORD>(data.size())))
        return std::nullopt;

    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != 200)
        return std::nullopt;

    std::string answer;
    std::array<char, 64 * 1024> part{};
    while (true)
    {
        DWORD read = 0;
        if (!InternetReadFile(request.get(), part.data(), static_cast<DWORD>(part.size()), &read))
            return std::nullopt;
        if (read == 0)
            return answer;
        if (answer.size() + read > kMaxAnswerBytes)
            return std::nullopt;
        answer.append(part.data(), read);
    }
}

} // namespace kiv::web
