#include "remote/core/web/folder_listing.h"

#include "base/format.h"
#include "base/local_time.h"
#include "remote/core/web/url_coding.h"

namespace kiv::web
{
namespace
{

constexpr std::string_view kImage =
    R"(<img src="/SvrAdmin/%s.gif" align=bottom alt="     " border=0 width=16 height=16>)";

std::string Image(std::string_view name)
{
    return Format(kImage, name);
}

} // namespace

std::string SizeColumn(const FolderEntry& entry)
{
    constexpr std::uint64_t kFourGiB = 1ull << 32;
    if (entry.folder)
        return "  Folder";
    if (entry.bytes >= kFourGiB)
        return "   &gt; 4GB";
    if (entry.bytes > 1023)
        return Format("%7dK", entry.bytes / 1024);
    return "    &lt; 1K";
}

int ListEntry(std::string& page, const FolderEntry& entry, std::string_view baseUrl)
{
    if (entry.name == "." || entry.name == ".." || entry.hidden)
        return 0;
    const std::string link = HtmlEscape(PercentEncodePath(std::string(baseUrl) + entry.name));
    page += Format(" %-15s %s <a href=\"%s\">%s%-1s</a>\n", FormatLocalTime(entry.lastWrite, "%m/%d/%y %H:%M"),
                   SizeColumn(entry), link, Image(entry.folder ? "Folder" : "File"), HtmlEscape(entry.name));
    return 1;
}

std::string ListFolder(const ListedFolder& folder)
{
    std::string base(folder.url);
    if (!base.ends_with('/'))
        base += '/';
    const bool isRoot = base == "/";

    std::string page = "<html><h1>";
    page += HtmlEscape("http://" + std::string(folder.serverName) + std::string(folder.url));
    page += "</h1><p>\n";
    if (isRoot)
        page += "The URL specified is a folder that does not contain a default document or application. The following "
                "is a listing of what documents and subfolders it does have; please select one:<p>\n";
    page += Format("<pre> Last Modified       Size %sName\n<hr>\n", Image("Blank"));

    int lines = 0;
    for (const FolderEntry& entry : folder.entries)
        lines += ListEntry(page, entry, base);
    if (lines == 0)
        page += "<strong>empty</strong>\n";
    page += "</pre>\n";
    if (!isRoot)
        page += Format("<hr><h3><a href=\".\">%s Parent Folder</a></h3>\n", Image("Prev"));
    page += "<hr><em>Do your part to beautify the web! Turn <strong>off</strong> link underlining!</em>\n\r\n";
    return page;
}

} // namespace kiv::web
