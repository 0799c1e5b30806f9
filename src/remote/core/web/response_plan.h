// What the server answers to a complete request, decided before it opens a file or starts a program: the method and
// length rules, where the URL leads, hidden entries, and the If-Modified-Since rule once the file is open.
#pragma once

#include "remote/core/web/http_date.h"
#include "remote/core/web/http_request.h"
#include "remote/core/web/url_map.h"

#include <optional>
#include <string_view>
#include <variant>

namespace kiv::web
{

enum class Method
{
    Get,
    Head,
    Post,
    Other,
};

/// The method's name is read without regard to case, here and nowhere else.
Method MethodOf(std::string_view name);

/// False for HEAD, whose response ends after its headers, for files and programs alike.
bool WantsBody(const HttpRequest& request);

/// A plain file: opened by the server, then answered with FileStatus.
struct SendFile
{
    UrlTarget target;
};
/// A folder without a default document: "200 OK" and, unless the method is HEAD, its listing.
struct SendFolder
{
    UrlTarget target;
};
/// A CGI program to run.
struct RunProgram
{
    UrlTarget target;
};

using ResponsePlan = std::variant<Refused, Redirect, SendFile, SendFolder, RunProgram>;

/// Only a GET or HEAD without a body and a POST with one are served (else 501). A URL outside the web root or a query
/// on a file that is not a program is refused with 400, a missing file with 404, a hidden file or folder with 403,
/// and a server extension library with 501.
ResponsePlan PlanResponse(const Site& site, const HttpRequest& request, const WebFiles& files);

/// "304 Not Modified" when the request's If-Modified-Since holds a date and the file, last written at `lastWrite`,
/// was not written after it; else "200 OK". Without a known write time the file is always sent.
int FileStatus(const HttpRequest& request, std::optional<HttpTime> lastWrite);

} // namespace kiv::web
