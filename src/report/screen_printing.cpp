#include "report/screen_printing.h"

#include "base/file.h"
#include "display/screen.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "instrument/wo_sys.h"
#include "report/core/page_layout.h"
#include "report/preview/preview.h"
#include "win/convert.h"
#include "win/handle.h"
#include "win/image.h"

#include <commdlg.h>

namespace kiv
{
namespace
{

/// The printer's context, deleted with the object.
class PrinterDc
{
public:
    /// The system's default printer, without a dialog; invalid when there is none.
    static PrinterDc GetDefaultPrinterDC()
    {
        PRINTDLGW request{.lStructSize = sizeof(PRINTDLGW), .Flags = PD_RETURNDC | PD_RETURNDEFAULT};
        const bool found = PrintDlgW(&request) != FALSE;
        const win::GlobalMemory devMode(request.hDevMode);
        const win::GlobalMemory devNames(request.hDevNames);
        return PrinterDc(found ? request.hDC : nullptr);
    }

    explicit PrinterDc(HDC dc) : m_dc(dc) {}
    bool IsValid() const { return m_dc != nullptr; }
    HDC Get() const { return m_dc.Get(); }

private:
    win::OwnedDc m_dc;
};

/// Lets the main window go on answering (timers, repaints, remote commands) while the driver spools.
BOOL CALLBACK PrintAbortProc(HDC, int)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return TRUE;
}

void ApplyMapping(HDC dc, const PageMapping& mapping)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, mapping.window.cx, mapping.window.cy, nullptr);
    SetViewportExtEx(dc, mapping.viewport.cx, mapping.viewport.cy, nullptr);
    SetViewportOrgEx(dc, mapping.origin.x, mapping.origin.y, nullptr);
}

/// Clears a flag on every way out.
class FlagHold
{
public:
    explicit FlagHold(AtomicFlag& flag) : m_flag(flag) { m_flag = true; }
    ~FlagHold() { m_flag = false; }
    FlagHold(const FlagHold&) = delete;
    FlagHold& operator=(const FlagHold&) = delete;

private:
    AtomicFlag& m_flag;
};

} // namespace

int ScreenPrinting::OnHardCopy()
{
    struct EndRequest
    {
        ~EndRequest() { files.m_fExportBusy = false; }
        FileState& files;
    } endRequest{m_instrument.files};

    if (m_shell.ShowMessage("Start to print(Y/N)", BoxStyle::YesNo, win::WindowRef::kProgramName) != BoxAnswer::Yes)
        return 1;
    if (m_instrument.display.printing)
        return 0;
    const FlagHold busy(m_instrument.display.printing);
    if (!PrintOnePage())
    {
        m_shell.ShowMessage("Hard Copy Error!", BoxStyle::Error | BoxStyle::Topmost, "Error");
        return 0;
    }
    return 1;
}

bool ScreenPrinting::PrintOnePage()
{
    const PrinterDc printer = PrinterDc::GetDefaultPrinterDC();
    if (!printer.IsValid() || SetAbortProc(printer.Get(), PrintAbortProc) == SP_ERROR)
        return false;
    const std::wstring name = win::ToWide(woSys::LoadText(TextId::MessageCaption));
    const DOCINFOW document{.cbSize = sizeof(DOCINFOW), .lpszDocName = name.c_str()};
    if (StartDocW(printer.Get(), &document) <= 0)
        return false;
    if (StartPage(printer.Get()) <= 0)
    {
        AbortDoc(printer.Get());
        return false;
    }
    const Layout& layout = m_instrument.layout;
    const HardCopyLayout page =
        LayOutHardCopy(layout.m_rcScope, layout.m_rcWave,
                       {GetDeviceCaps(printer.Get(), HORZRES), GetDeviceCaps(printer.Get(), VERTRES)});
    ApplyMapping(printer.Get(), page.mapping);
    const PrintOptions& options = m_instrument.print;
    m_screen.RenderScreen(printer.Get(), options.fPrintInvert, options.fPrintSmart);
    const bool pageEnded = EndPage(printer.Get()) > 0;
    return EndDoc(printer.Get()) > 0 && pageEnded;
}

int ScreenPrinting::OnPrintPreview(win::WindowRef owner)
{
    struct EndRequest
    {
        ~EndRequest() { files.m_fExportBusy = false; }
        FileState& files;
    } endRequest{m_instrument.files};
    if (m_instrument.display.printing)
        return 0;

    RunControl& run = m_instrument.run;
    const bool wasRunning = !run.IsInStop();
    if (wasRunning)
        run.m_fRunStopRequest = true;
    {
        const FlagHold busy(m_instrument.display.printing);
        const Rect& scope = m_instrument.layout.m_rcScope;
        // The preview's modal loop runs on this thread, so the page is drawn before the send returns.
        const auto pageCallback = [this](HDC dc, const PreviewPageInfo& page) {
            const PageRequest request{dc, page};
            const LoanDesk<const PageRequest>::Loan loan(m_pageRequests, request);
            m_shell.Send(UM_RENDER_PREVIEW_PAGE, 0, loan.Ticket());
        };
        Preview preview(pageCallback, static_cast<int>(woSys::CurrentLanguage()),
                        {scope.Width() + 1, scope.Height() + 1}, LayoutMode::ModeOneToOne);
        preview.DoModal(owner);
    }
    // A request that the capture has not taken yet is simply withdrawn; a stop that it has made is undone.
    if (wasRunning && !run.m_fRunStopRequest.exchange(false))
        run.m_fRunStopRequest = true;
    m_shell.InvalidateAll();
    return 1;
}

void ScreenPrinting::OnRenderPreviewPage(std::intptr_t ticket)
{
    m_pageRequests.Serve(ticket, [this](const PageRequest& request) { RenderPreviewPage(request.dc, request.page); });
}

void ScreenPrinting::RenderPreviewPage(HDC dc, const PreviewPageInfo& page)
{
    const Rect& scope = m_instrument.layout.m_rcScope;
    const Size screen{scope.Width() + 1, scope.Height() + 1};
    const PrintOptions& options = m_instrument.print;
    const bool onPaper = GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER;
    const Size content = ContentSize(page, screen, onPaper);
    if (onPaper && !StretchesOnPaper(page.mode, screen, content))
    {
        // Drawn again at the printer's resolution rather than stretched from pixels.
        ApplyMapping(dc, PictureMapping(scope, content, page.origin));
        m_screen.RenderScreen(dc, options.fPreviewInvert, options.fPreviewSmart);
        return;
    }
    const win::Surface picture(screen);
    if (!picture.IsValid())
        return;
    picture.Fill({0, 0, screen.cx, screen.cy}, Rgb(255, 255, 255));
    SetViewportOrgEx(picture, -scope.left, -scope.top, nullptr);
    m_screen.RenderScreen(picture, options.fPreviewInvert, options.fPreviewSmart);
    SetViewportOrgEx(picture, 0, 0, nullptr);
    // The picture's pixels, stretched over the content from the page's origin; a printer's clip is kept.
    SetMapMode(dc, MM_TEXT);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, page.origin.x, page.origin.y, content.cx + 1, content.cy + 1, picture, 0, 0, screen.cx, screen.cy,
               SRCCOPY);
}

bool ScreenPrinting::SavePicture(const std::filesystem::path& file)
{
    const Rect& scope = m_instrument.layout.m_rcScope;
    const win::Surface picture({scope.Width() + 1, scope.Height() + 1});
    if (!picture.IsValid())
        return false;
    picture.Fill({0, 0, scope.Width() + 1, scope.Height() + 1}, Rgb(255, 255, 255));
    SetViewportOrgEx(picture, -scope.left, -scope.top, nullptr);
    m_screen.RenderScreen(picture, m_instrument.print.fWordInvert, false);
    SetViewportOrgEx(picture, 0, 0, nullptr);
    const std::optional<std::string> jpeg = win::EncodeImage(picture, "image/jpeg");
    return jpeg && WriteWholeFile(file, *jpeg);
}

} // namespace kiv
