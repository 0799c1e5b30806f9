// The print preview: a resizable window that shows a document of pages as they will come out of the chosen
// printer, lets the user pick the printer, paper, margins, zoom and layout, and prints a range of pages. It knows
// nothing of oscilloscopes: a page callback draws each page.
#pragma once

#include "report/core/page_layout.h"
#include "report/core/preview_texts.h"
#include "report/core/preview_zoom.h"
#include "report/preview/preview_printers.h"
#include "report/preview/tb_button.h"
#include "win/dialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kiv
{

class Preview final : public win::Dialog
{
public:
    /// Draws one page into `dc`, whose mapping it sets itself from the record.
    using PageCallback = std::function<void(HDC dc, const PreviewPageInfo& page)>;

    /// `imageSize` is the picture's size in screen pixels; `languageId` 1028 chooses the Chinese texts.
    Preview(PageCallback callback, int languageId, Size imageSize, LayoutMode mode);
    ~Preview() override;

private:
    void OnInitDialog() override;
    void OnOK() override {}
    bool OnCommand(int id, int notification) override;
    bool OnPaint() override;
    void OnSize(Size client) override;
    void OnDestroy() override;
    win::Reply OnMessage(const win::Message& message) override;

    void CreateToolbar();
    void AddButton(int id, int x, int disabledImage, int normalImage, std::string_view tip, bool groupMember = false);
    void FillZoomList(int selected);
    void ReadScreenResolution();

    void OnPrint();
    void OnPageSetup();
    void OnPrinterSetup();
    void OnPageNumberChange();
    void GoToPage(int page);
    void OnZoomSelect();
    void StepZoom(bool in);
    void UpdateZoomButtons();
    void OnLayoutMode();
    void OnHScroll(int request) { Scroll(SB_HORZ, request); }
    void OnVScroll(int request) { Scroll(SB_VERT, request); }
    void Scroll(int bar, int request);

    void ComputeLayout();
    void UpdatePageButtons();
    void UpdateScrollBars();
    void RefreshView();
    Rect GetViewRect() const;
    Size PageOnScreen() const;
    PreviewPageInfo PageInfo(int page, Size offsetUnit) const;
    void DrawSheet(HDC target, int page, const Rect& place);
    void DrawToolbarDecoration(HDC dc) const;
    /// Where the toolbar shows the number of pages.
    Rect PageCountPlace() const;

    PageCallback m_callback;
    const PreviewTexts& m_texts;
    bool m_chinese;
    Size m_imageSize;
    LayoutMode m_mode;
    int m_pages = 1;
    int m_page = 1;
    int m_toolbarHeight;

    double m_screenDpiX = 96;
    double m_screenDpiY = 96;
    win::OwnedDc m_printer;
    PrinterGeometry m_geometry;
    Rect m_paper;
    Rect m_printable;
    Rect m_paperOnScreen;
    Rect m_printableOnScreen;
    Size m_trueSize;

    ZoomList m_zoom;
    int m_zoomValue = 60; ///< of kTrueSizeZoom
    int m_zoomSelection = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;

    PreviewPrinters m_printers;
    int m_printerIndex = -1;

    std::unique_ptr<win::Surface> m_strip;
    std::vector<std::unique_ptr<TbButton>> m_buttons;
    std::vector<std::unique_ptr<win::Window>> m_controls;
    win::ToolTip m_tips;
    win::Font m_toolbarFont;
};

} // namespace kiv
