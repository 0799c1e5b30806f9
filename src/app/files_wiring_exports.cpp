// The windows of the exports and the logger, which this build of the program leaves out: no export target is offered,
// and neither a picture of the screen nor a spectrum can be saved.

#include "app/files_wiring.h"
#include "app/kiv_dlg.h"

namespace kiv
{

void FilesWiring::RouteExports() {}

void FilesWiring::OnQuickSaveInterval() {}

std::vector<double> FilesWiring::ComputeSpectrum()
{
    return {};
}

std::optional<std::filesystem::path> FilesWiring::AskExportTarget(const FileKind& /*kind*/)
{
    return std::nullopt;
}

bool FilesWiring::SaveImage(const std::filesystem::path& /*path*/, bool /*onWhite*/)
{
    return false;
}

void FilesWiring::CopyScreenToClipboard() {}

} // namespace kiv
