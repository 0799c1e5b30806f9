// The windows of the exports and the logger: the export target dialog, the screen as a picture file or on the
// clipboard, and the spectrum as the screen shows it.

#include "app/files_wiring.h"
#include "app/kiv_dlg.h"
#include "base/file.h"
#include "display/core/spectrum_trace.h"
#include "files/core/export/data_writers.h"
#include "files/export_target_dialog.h"
#include "win/image.h"
#include "win/system.h"

#include <mutex>

namespace kiv
{

void FilesWiring::RouteExports()
{
    Routes& routes = m_main.m_routes;
    routes.OnMessage(UM_EXPORT, [this](const win::Message& message) {
        exports.OnExport(static_cast<Command>(message.lParam), message.wParam != 0);
    });
    routes.OnMessage(UM_COPY_SCREEN,
                     [this](const win::Message& message) { exports.OnCopyToClipboard(message.wParam != 0); });
    routes.OnTimer(TIMER_QUICKSAVE_INTERVAL, [this] { OnQuickSaveInterval(); });
}

/// The next frame is saved, and the interval starts again from that save.
void FilesWiring::OnQuickSaveInterval()
{
    m_main.m_shell.StopTimer(TIMER_QUICKSAVE_INTERVAL);
    m_main.m_instrument.logger.m_fLoggerIntervalDue = true;
}

std::vector<double> FilesWiring::ComputeSpectrum()
{
    const std::lock_guard lock(m_main.m_instrument.m_hDrawSem);
    SpectrumTrace spectrum;
    spectrum.Update(m_main.m_instrument, m_main.m_analysis.fft);
    return {spectrum.Levels().begin(), spectrum.Levels().end()};
}

std::optional<std::filesystem::path> FilesWiring::AskExportTarget(const FileKind& kind)
{
    ChSel dialog(m_main.m_instrument, kind);
    if (dialog.DoModal(m_main) != IDOK)
        return std::nullopt;
    return dialog.Target();
}

bool FilesWiring::SaveImage(const std::filesystem::path& path, bool onWhite)
{
    // One pixel more than the screen's rectangle each way, so that its right and bottom edges are in.
    const Rect& scope = m_main.m_instrument.layout.m_rcScope;
    const Size size{scope.Width() + 1, scope.Height() + 1};
    const win::Surface picture(size);
    if (!picture.IsValid())
        return false;
    if (onWhite)
    {
        picture.Fill(Rect::At({}, size), kWhite);
        const win::SavedDc saved(picture);
        SetMapMode(picture, MM_ANISOTROPIC);
        SetWindowExtEx(picture, size.cx, size.cy, nullptr);
        SetViewportExtEx(picture, size.cx, size.cy, nullptr);
        SetWindowOrgEx(picture, scope.left, scope.top, nullptr);
        m_main.m_screen.RenderScreen(picture, true, true);
    }
    else
    {
        picture.Copy(Rect::At({}, size), m_main.m_screen.BackBuffer(), scope.TopLeft());
    }
    const std::optional<std::string> encoded = win::EncodeImage(picture, ImageMimeType(path));
    return encoded && WriteWholeFile(path, *encoded);
}

void FilesWiring::CopyScreenToClipboard()
{
    win::CopyToClipboard(m_main, m_main.m_screen.BackBuffer(), m_main.m_instrument.layout.m_rcScope);
}

} // namespace kiv
