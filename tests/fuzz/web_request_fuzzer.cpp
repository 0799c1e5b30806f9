// Feeds arbitrary bytes to the web server's request reader, in pieces, and maps what it reads onto a web root; then
// reads the same bytes as a CGI program's head, an HTTP date and a folder listing's names. Every path that comes out
// must lie inside the root.
#include "remote/core/web/cgi_environment.h"
#include "remote/core/web/folder_listing.h"
#include "remote/core/web/http_date.h"
#include "remote/core/web/http_response.h"
#include "remote/core/web/url_map.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{

using namespace kiv::web;

const std::string kRoot = "C:\\Data\\MiniWeb";

// Every path with an even length exists; those ending in 'x' are folders.
class EveryOtherPath : public WebFiles
{
public:
    Entry Find(const std::string& path) const override
    {
        if (path.size() % 2 != 0)
            return {};
        return {path.back() == 'x' ? EntryKind::Folder : EntryKind::File, path.back() == 'h'};
    }
};

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsInsideRoot(const std::string& path)
{
    return path == kRoot ||
           (path.starts_with(kRoot + "\\") && path.find("\\..\\") == std::string::npos && !path.ends_with("\\.."));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RequestReader reader;
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    reader.Feed(bytes.substr(0, cut));
    reader.Feed(bytes.substr(cut));

    const Site site{kRoot, "scope", 81};
    const Mapping mapping = MapUrl(site, reader.Request(), EveryOtherPath());
    if (const auto* target = std::get_if<UrlTarget>(&mapping))
    {
        Require(IsInsideRoot(target->fullPath));
        Require(target->pathTranslated.empty() || IsInsideRoot(target->pathTranslated));
        const CgiCall call{site, reader.Request(), *target, "127.0.0.1"};
        const std::string block = CgiEnvironment(call).BuildEnvBlock();
        Require(block.ends_with(std::string_view("\0\0", 2)));
    }

    (void)ParseCgiHead(bytes);
    if (const auto time = ParseHttpDate(bytes))
        Require(ParseHttpDate(FormatHttpDate(*time)) == time);
    const FolderEntry entries[] = {{.name = std::string(bytes)}};
    const std::string page = ListFolder({"scope", reader.Request().url, entries});
    Require(page.find("<script") == std::string::npos);
    return 0;
}
