#include "app/printing_wiring.h"

#include "app/kiv_dlg.h"

namespace kiv
{

PrintingWiring::PrintingWiring(CKivDlg& main)
    : m_main(main), m_printing(main.m_instrument, main.m_shell, main.m_screen),
      m_reports(main.m_instrument, main.m_shell, main.m_LogMap)
{
    Routes& routes = main.m_routes;
    routes.OnMessage(UM_HARD_COPY, [this] { return win::Reply(m_printing.OnHardCopy()); });
    routes.OnMessage(UM_PRINT_PREVIEW, [this] { return win::Reply(m_printing.OnPrintPreview(m_main)); });
    routes.OnMessage(UM_WORD_REPORT, [this] {
        m_reports.SetOwner(m_main);
        m_reports.OnStartWordReport();
        return win::Reply(0);
    });
    routes.OnMessage(UM_EXCEL_REPORT, [this](const win::Message& message) {
        m_reports.SetOwner(m_main);
        m_reports.OnStartExcelReport(message.lParam);
        return win::Reply(0);
    });
    routes.OnMessage(UM_RENDER_PREVIEW_PAGE,
                     [this](const win::Message& message) { m_printing.OnRenderPreviewPage(message.lParam); });
    routes.OnMessage(UM_RENDER_REPORT_PICTURE, [this](const win::Message& message) {
        bool saved = false;
        m_reports.Pictures().Serve(message.lParam,
                                   [&](const std::filesystem::path& file) { saved = m_printing.SavePicture(file); });
        return win::Reply(saved ? 1 : 0);
    });
}

} // namespace kiv
