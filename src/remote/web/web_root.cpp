#include "remote/web/web_root.h"

#include "base/file.h"
#include "remote/core/web/page_template.h"
#include "remote/web/web_resource_ids.h"
#include "win/system.h"

#include <string>

namespace kiv::web
{
namespace
{

enum class Content
{
    AsIs,
    ImageTemplate,
    RefreshTemplate,
};

struct RootFile
{
    const char* folder;
    const char* name;
    const wchar_t* type;
    int id;
    bool alwaysWritten;
    Content content = Content::AsIs;
};

const RootFile kFiles[] = {
    {"svradmin", "blank.gif", kGifResource, IDR_BLANK_GIF, false},
    {"svradmin", "file.gif", kGifResource, IDR_FILE_GIF, false},
    {"svradmin", "folder.gif", kGifResource, IDR_FOLDER_GIF, false},
    {"svradmin", "httpsvr.gif", kGifResource, IDR_HTTPSVR_GIF, false},
    {"svradmin", "prev.gif", kGifResource, IDR_PREV_GIF, false},
    {"", "Index.htm", kHtmlResource, IDR_INDEX_HTM, false},
    {"", "Image.htm", kHtmlResource, IDR_IMAGE_HTM, false},
    {"", "Image.txt", kHtmlResource, IDR_IMAGE_HTM, false, Content::ImageTemplate},
    {"", "Header.htm", kHtmlResource, IDR_HEADER_HTM, true},
    {"", "Refresh.htm", kHtmlResource, IDR_REFRESH_HTM, false},
    {"", "Refresh.txt", kHtmlResource, IDR_REFRESH_HTM, false, Content::RefreshTemplate},
    {"cgi-bin", "KivCgi.exe", kCgiResource, IDR_KIVCGI_EXE, true},
    {"cgi-bin", "KivCgi2.exe", kCgiResource, IDR_KIVCGI2_EXE, true},
};

std::string ContentOf(const RootFile& file)
{
    const std::string page(win::ResourceBytes(file.id, file.type));
    switch (file.content)
    {
    case Content::ImageTemplate:
        return MakeTemplate(page, "60000");
    case Content::RefreshTemplate:
        return MakeTemplate(page, "\"60\"");
    case Content::AsIs:
        break;
    }
    return page;
}

} // namespace

void WriteWebRoot(const std::filesystem::path& root)
{
    for (const RootFile& file : kFiles)
    {
        const std::filesystem::path folder = root / file.folder;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path target = folder / file.name;
        if (!file.alwaysWritten && PathExists(target))
            continue;
        FileReplacement replacement(target);
        replacement.Write(ContentOf(file));
        (void)replacement.Commit();
    }
}

} // namespace kiv::web
