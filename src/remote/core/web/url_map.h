// Where a request's URL leads in the web root: a file, a folder, a program to run, a redirect, or a refusal.
// Paths are Windows paths with backslashes; the web root is absolute and has no trailing backslash.
#pragma once

#include "remote/core/web/http_request.h"

#include <optional>
#include <string>
#include <variant>

namespace kiv::web
{

enum class EntryKind
{
    Missing,
    File,
    Folder,
};

struct Entry
{
    EntryKind kind = EntryKind::Missing;
    bool hidden = false;
};

/// The file system as the mapping needs it.
class WebFiles
{
public:
    virtual ~WebFiles() = default;
    virtual Entry Find(const std::string& path) const = 0;
};

enum class ExecuteKind
{
    Plain = 0,
    Query = 1, ///< the request carries a query or is a POST
    Program = 2,
    Extension = 4, ///< a server extension library, which is not supported
};

struct Site
{
    std::string root; ///< absolute, without a trailing backslash
    std::string serverName;
    int port = 81;
};

struct UrlTarget
{
    std::string fullPath; ///< without a trailing backslash
    Entry entry;
    ExecuteKind execute = ExecuteKind::Plain;
    std::string pathInfo; ///< the extra path after a file's name, with backslashes; empty when there is none
    std::string pathTranslated;
};

struct Redirect
{
    std::string location;
};

/// A status code: the request is answered with it and nothing else.
struct Refused
{
    int status;
};

using Mapping = std::variant<UrlTarget, Redirect, Refused>;

/// The longest path that the file system takes.
inline constexpr std::size_t kMaxPath = 259;

/// Names of the default documents, tried in this order in a folder; the programs run as CGI programs.
inline constexpr std::string_view kDefaultDocuments[] = {"default.html", "default.htm", "index.html", "index.htm"};
inline constexpr std::string_view kDefaultPrograms[] = {"default.exe", "default.bat"};

/// The root followed by `relative` (with '/' or '\'), "." and ".." resolved. Empty when it would leave the root, would
/// be too long, or holds a name that Windows reads as something else: a device, a stream, trailing dots or blanks.
std::optional<std::string> ResolveUnderRoot(const std::string& root, std::string_view relative);

/// "http://", the server name, ":port" unless the port is 80, and the path after the root with '/'.
std::string MakeUrl(const Site& site, std::string_view path);

Mapping MapUrl(const Site& site, const HttpRequest& request, const WebFiles& files);

/// The program's extension decides how it runs.
bool IsBatchFile(std::string_view path);

} // namespace kiv::web
