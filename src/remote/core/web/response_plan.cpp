#include "remote/core/web/response_plan.h"

#include "base/text.h"

namespace kiv::web
{
namespace
{

constexpr int kOk = 200;
constexpr int kNotModified = 304;
constexpr int kForbidden = 403;
constexpr int kNotImplemented = 501;

bool IsServedMethodAndLength(const HttpRequest& request)
{
    switch (MethodOf(request.method))
    {
    case Method::Get:
    case Method::Head:
        return request.contentLength == 0;
    case Method::Post:
        return request.contentLength > 0;
    case Method::Other:
        return false;
    }
    return false;
}

} // namespace

Method MethodOf(std::string_view name)
{
    if (EqualsNoCase(name, "GET"))
        return Method::Get;
    if (EqualsNoCase(name, "HEAD"))
        return Method::Head;
    if (EqualsNoCase(name, "POST"))
        return Method::Post;
    return Method::Other;
}

bool WantsBody(const HttpRequest& request)
{
    return MethodOf(request.method) != Method::Head;
}

ResponsePlan PlanResponse(const Site& site, const HttpRequest& request, const WebFiles& files)
{
    if (!IsServedMethodAndLength(request))
        return Refused{kNotImplemented};
    Mapping mapping = MapUrl(site, request, files);
    if (auto* refused = std::get_if<Refused>(&mapping))
        return *refused;
    if (auto* redirect = std::get_if<Redirect>(&mapping))
        return std::move(*redirect);
    UrlTarget& target = std::get<UrlTarget>(mapping);
    switch (target.execute)
    {
    case ExecuteKind::Extension:
        return Refused{kNotImplemented};
    case ExecuteKind::Program:
        return RunProgram{std::move(target)};
    case ExecuteKind::Plain:
    case ExecuteKind::Query:
        break;
    }
    if (target.entry.hidden)
        return Refused{kForbidden};
    if (target.entry.kind == EntryKind::Folder)
        return SendFolder{std::move(target)};
    return SendFile{std::move(target)};
}

int FileStatus(const HttpRequest& request, std::optional<HttpTime> lastWrite)
{
    const std::optional<HttpTime> since = ParseHttpDate(request.Header("If-Modified-Since"));
    return since && lastWrite && !IsModifiedSince(*lastWrite, *since) ? kNotModified : kOk;
}

} // namespace kiv::web
