// What a CGI program is given: its environment block and its arguments.
#pragma once

#include "remote/core/web/http_request.h"
#include "remote/core/web/url_map.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiv::web
{

/// "NAME=value" texts, sorted by name in any case, as Windows expects them in a block.
class EnvironmentList
{
public:
    void AddEnvVar(std::string_view name, std::string_view value);
    /// Each text ended by a NUL, and a final NUL.
    std::string BuildEnvBlock() const;
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

struct CgiCall
{
    const Site& site;
    const HttpRequest& request;
    const UrlTarget& target;
    std::string clientAddress;
};

/// The CGI/1.1 variables of the request, and nothing of the server's own environment. Headers become HTTP_ variables,
/// except those whose names are not plain tokens and "Proxy", which would pose as the HTTP_PROXY setting.
EnvironmentList CgiEnvironment(const CgiCall& call);

/// The arguments after the program's name: the query, decoded with '+' as a space.
std::string CgiArguments(const HttpRequest& request);

/// The command line: the program's path in quotes, a space and the arguments.
std::string CgiCommandLine(const CgiCall& call);

/// The folder that the program runs in: its path up to and including the last backslash.
std::string CgiWorkingFolder(const UrlTarget& target);

} // namespace kiv::web
