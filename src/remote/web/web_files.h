// The web root on the disk: what the server's mapping and listing need of the file system.
#pragma once

#include "remote/core/web/folder_listing.h"
#include "remote/core/web/http_date.h"
#include "remote/core/web/url_map.h"

#include <optional>
#include <vector>
#include <windows.h>

namespace kiv::web
{

class DiskFiles : public WebFiles
{
public:
    Entry Find(const std::string& path) const override;
};

/// The folder's entries in the order the system gives them.
std::vector<FolderEntry> ReadFolder(const std::string& folder);

/// A file time as seconds since 1970, as HTTP dates count.
HttpTime ToHttpTime(const FILETIME& time);

/// The "Content Type" that the system registers for the path's extension; a few common ones when it has none.
std::optional<std::string> ContentTypeOf(const std::string& path);

} // namespace kiv::web
