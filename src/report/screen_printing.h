// The oscilloscope screen on paper and in pictures: the hard copy on the default printer, and the report's picture.
#pragma once

#include "base/loan_desk.h"
#include "report/core/page_layout.h"
#include "win/window_ref.h"

#include <filesystem>

namespace kiv
{

class Screen;
class Shell;
struct Instrument;

/// For the user-interface thread.
class ScreenPrinting
{
public:
    ScreenPrinting(Instrument& instrument, Shell& shell, Screen& screen)
        : m_instrument(instrument), m_shell(shell), m_screen(screen)
    {
    }

    /// UM_HARD_COPY: asks, then prints one page on the default printer. 1 when declined or printed, 0 when refused
    /// or failed; a failure has been shown.
    int OnHardCopy();

    /// UM_PRINT_PREVIEW: the preview window, run modally, with capture stopped while it is open. `owner` owns it.
    int OnPrintPreview(win::WindowRef owner);

    /// The screen as a JPEG file, as the Word report shows it. False when it could not be drawn or written.
    bool SavePicture(const std::filesystem::path& file);

    /// UM_RENDER_PREVIEW_PAGE, which the preview window sends for every page that it shows or prints, with the
    /// ticket of the page in lParam: draws the page into its bitmap, stretched, or on paper at the printer's
    /// resolution. Any other word is passed over.
    void OnRenderPreviewPage(std::intptr_t ticket);

private:
    /// A page that the preview wants drawn, and where.
    struct PageRequest
    {
        HDC dc;
        const PreviewPageInfo& page;
    };

    bool PrintOnePage();
    void RenderPreviewPage(HDC dc, const PreviewPageInfo& page);

    Instrument& m_instrument;
    Shell& m_shell;
    Screen& m_screen;
    LoanDesk<const PageRequest> m_pageRequests;
};

} // namespace kiv
