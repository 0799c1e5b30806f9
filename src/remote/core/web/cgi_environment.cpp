#include "remote/core/web/cgi_environment.h"

#include "base/text.h"
#include "remote/core/web/http_response.h"
#include "remote/core/web/url_coding.h"

#include <algorithm>

namespace kiv::web
{
namespace
{

bool IsToken(std::string_view name)
{
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return IsAsciiDigit(c) || IsAsciiLetter(c) || c == '-' || c == '_';
    });
}

std::string ToVariableName(std::string_view header)
{
    std::string name = "HTTP_" + ToUpper(header);
    std::ranges::replace(name, '-', '_');
    return name;
}

} // namespace

void EnvironmentList::AddEnvVar(std::string_view name, std::string_view value)
{
    std::string text = std::string(name) + '=' + std::string(value);
    const auto greater = std::ranges::find_if(m_texts, [&](const std::string& other) {
        return std::lexicographical_compare(text.begin(), text.end(), other.begin(), other.end(),
                                            [](char a, char b) { return ToUpperAscii(a) < ToUpperAscii(b); });
    });
    m_texts.insert(greater, std::move(text));
}

std::string EnvironmentList::BuildEnvBlock() const
{
    std::string block;
    for (const std::string& text : m_texts)
        block.append(text).append(1, '\0');
    block.append(1, '\0');
    return block;
}

EnvironmentList CgiEnvironment(const CgiCall& call)
{
    const HttpRequest& request = call.request;
    EnvironmentList list;
    list.AddEnvVar("SERVER_SOFTWARE", kServerSoftware);
    list.AddEnvVar("SERVER_NAME", call.site.serverName);
    list.AddEnvVar("GATEWAY_INTERFACE", "CGI/1.1");
    list.AddEnvVar("SERVER_PROTOCOL", "HTTP/1.0");
    list.AddEnvVar("SERVER_PORT", std::to_string(call.site.port));
    list.AddEnvVar("REQUEST_METHOD", request.method);
    list.AddEnvVar("SCRIPT_NAME", request.url);
    list.AddEnvVar("QUERY_STRING", request.query);
    list.AddEnvVar("REMOTE_ADDR", call.clientAddress);
    if (request.contentLength > 0)
    {
        list.AddEnvVar("CONTENT_LENGTH", std::to_string(request.contentLength));
        list.AddEnvVar("CONTENT_TYPE", request.Header("Content-Type"));
    }
    if (!call.target.pathInfo.empty())
    {
        list.AddEnvVar("PATH_INFO", call.target.pathInfo);
        list.AddEnvVar("PATH_TRANSLATED", call.target.pathTranslated);
    }
    for (const auto& [name, value] : request.headers)
        if (IsToken(name) && name != "proxy")
            list.AddEnvVar(ToVariableName(name), value);
    return list;
}

std::string CgiArguments(const HttpRequest& request)
{
    return UrlDecodePath(request.query, PlusRule::MeansSpace);
}

std::string CgiCommandLine(const CgiCall& call)
{
    return '"' + call.target.fullPath + "\" " + CgiArguments(call.request);
}

std::string CgiWorkingFolder(const UrlTarget& target)
{
    return target.fullPath.substr(0, target.fullPath.rfind('\\') + 1);
}

} // namespace kiv::web
