#include "remote/core/web/url_map.h"

#include "base/text.h"
#include "remote/core/web/url_coding.h"

#include <algorithm>
#include <vector>

namespace kiv::web
{
namespace
{

constexpr int kBadRequest = 400;
constexpr int kNotFound = 404;

// CON, NUL, COM1 and the like name devices in every folder, with any extension.
bool IsDeviceName(std::string_view name)
{
    const std::string stem = ToUpper(name.substr(0, name.find('.')));
    static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::ranges::find(kDevices, stem) != std::end(kDevices))
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && IsAsciiDigit(stem[3]);
}

bool IsSafeName(std::string_view name)
{
    return name.find(':') == std::string_view::npos && !name.ends_with('.') && !name.ends_with(' ') &&
           !IsDeviceName(name);
}

std::string_view Extension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('\\');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

bool OneOf(std::string_view extension, std::initializer_list<std::string_view> names)
{
    return std::ranges::any_of(names, [&](std::string_view name) { return EqualsNoCase(extension, name); });
}

// cmd.exe reads these in a batch file's arguments as its own syntax.
bool IsSafeForBatch(std::string_view arguments)
{
    return arguments.find_first_of("&|<>^%\"\r\n") == std::string_view::npos;
}

std::optional<Redirect> FindDefault(const Site& site, const std::string& folder, const WebFiles& files)
{
    const auto find = [&](std::span<const std::string_view> names, bool asProgram) -> std::optional<Redirect> {
        for (const std::string_view name : names)
        {
            const std::string path = folder + '\\' + std::string(name);
            if (path.size() <= kMaxPath && files.Find(path).kind == EntryKind::File)
                return Redirect{MakeUrl(site, path) + (asProgram ? "?" : "")};
        }
        return std::nullopt;
    };
    if (auto document = find(kDefaultDocuments, false))
        return document;
    return find(kDefaultPrograms, true);
}

} // namespace

std::optional<std::string> ResolveUnderRoot(const std::string& root, std::string_view relative)
{
    std::vector<std::string_view> names;
    while (!relative.empty())
    {
        const std::size_t end = std::min(relative.find_first_of("/\\"), relative.size());
        const std::string_view name = relative.substr(0, end);
        relative.remove_prefix(std::min(end + 1, relative.size()));
        if (name.empty() || name == ".")
            continue;
        if (name == "..")
        {
            if (names.empty())
                return std::nullopt;
            names.pop_back();
            continue;
        }
        if (!IsSafeName(name))
            return std::nullopt;
        names.push_back(name);
    }
    std::string path = root;
    for (const std::string_view name : names)
        path.append(1, '\\').append(name);
    if (path.size() > kMaxPath)
        return std::nullopt;
    return path;
}

std::string MakeUrl(const Site& site, std::string_view path)
{
    std::string url = "http://" + site.serverName;
    if (site.port != 80)
        url += ':' + std::to_string(site.port);
    std::string local(path.starts_with(site.root) ? path.substr(site.root.size()) : path);
    std::ranges::replace(local, '\\', '/');
    return url + (local.empty() ? "/" : PercentEncodePath(local));
}

bool IsBatchFile(std::string_view path)
{
    return OneOf(Extension(path), {"bat", "cmd"});
}

Mapping MapUrl(const Site& site, const HttpRequest& request, const WebFiles& files)
{
    const std::optional<std::string> candidate = ResolveUnderRoot(site.root, request.url);
    if (!candidate)
        return Refused{kBadRequest};

    UrlTarget target{.fullPath = *candidate};
    target.execute = request.hasQuery || EqualsNoCase(request.method, "POST") ? ExecuteKind::Query : ExecuteKind::Plain;

    std::string extra;
    target.entry = files.Find(target.fullPath);
    while (target.entry.kind == EntryKind::Missing && target.fullPath.size() > site.root.size())
    {
        const std::size_t slash = target.fullPath.rfind('\\');
        extra.insert(0, target.fullPath.substr(slash));
        target.fullPath.erase(slash);
        target.entry = files.Find(target.fullPath);
    }
    if (target.entry.kind == EntryKind::Missing || (!extra.empty() && target.entry.kind == EntryKind::Folder))
        return Refused{kNotFound};
    if (!extra.empty())
    {
        target.pathInfo = extra;
        target.pathTranslated = ResolveUnderRoot(site.root, extra).value_or("");
    }

    if (target.entry.kind == EntryKind::Folder)
    {
        if (target.execute != ExecuteKind::Plain)
            return Refused{kBadRequest};
        if (auto redirect = FindDefault(site, target.fullPath, files))
            return *redirect;
        return target;
    }
    if (target.execute == ExecuteKind::Plain)
        return target;

    const std::string_view extension = Extension(target.fullPath);
    if (OneOf(extension, {"bat", "exe"}))
        target.execute = ExecuteKind::Program;
    else if (OneOf(extension, {"dll"}))
        target.execute = ExecuteKind::Extension;
    else
        return Refused{kBadRequest};
    if (IsBatchFile(target.fullPath) && !IsSafeForBatch(UrlDecodePath(request.query, PlusRule::MeansSpace)))
        return Refused{kBadRequest};
    return target;
}

} // namespace kiv::web
