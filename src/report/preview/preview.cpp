#include "report/preview/preview.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "report/preview/preview_dialogs.h"
#include "win/convert.h"
#include "win/gdi.h"
#include "win/image.h"
#include "win/system.h"

#include <commctrl.h>

namespace kiv
{
namespace
{

constexpr int kTraditionalChinese = 1028;
constexpr Size kTemplateUnits{287, 134};
constexpr int kImageSide = 25;
constexpr int kButtonSide = 30;
constexpr int kShadow = 6;
// A sheet's page number stands above its left corner while several sheets are shown.
constexpr int kLabelIndent = 6;
constexpr int kLabelHeight = 14;
// A scroll bar's page larger than its range shows that there is nothing to scroll.
constexpr int kNothingToScrollMax = 99;
constexpr int kNothingToScrollPage = 100;
constexpr int kStripResource = 284;
constexpr Size kSmallestWindow{320, 240};

enum ControlId
{
    kPrint = 257,
    kPrinterSetting,
    kPriorPage,
    kNextPage,
    kPageNumber,
    kZoomIn,
    kZoomOut,
    kZoomSelect,
    kPrinterSelect,
    kOneToOne = 272,
    kFitPaper,
    kFitWidth,
    kFitHeight,
    kHelp,
    kExit,
    kMonitorCalibration,
    kAutoProportion,
    kVerticalBar = 2457,
};

Rect Pixels(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

/// The toolbar's pictures on the button face.
std::unique_ptr<win::Surface> LoadStrip()
{
    const win::Bitmap art = win::DecodeImage(win::ResourceBytes(kStripResource));
    const Size size = art ? win::SizeOf(art) : Size{1, 1};
    auto strip = std::make_unique<win::Surface>(size);
    if (!strip->IsValid())
        return strip;
    strip->Fill({0, 0, size.cx, size.cy}, win::SystemColour(COLOR_BTNFACE));
    if (art)
        strip->Blend(art, {0, 0, size.cx, size.cy});
    return strip;
}

} // namespace

Preview::Preview(PageCallback callback, int languageId, Size imageSize, LayoutMode mode)
    : Dialog(win::BlankTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                kTemplateUnits}),
      m_callback(std::move(callback)), m_texts(PreviewTextsFor(languageId)),
      m_chinese(languageId == kTraditionalChinese), m_imageSize(imageSize),
      m_mode(static_cast<LayoutMode>(static_cast<int>(mode) % 4)), m_toolbarHeight(kImageSide + 2 * 3 + 3),
      m_zoom(std::string(m_texts.onePage)), m_strip(LoadStrip())
{
    m_zoomSelection = m_zoom.IndexOfFit();
}

Preview::~Preview() = default;

void Preview::OnInitDialog()
{
    const HMENU system = GetSystemMenu(*this, FALSE);
    AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(system, MF_STRING, kMonitorCalibration, win::ToWide(m_texts.monitorCalibration).c_str());
    ReadScreenResolution();

    m_tips = win::ToolTip::CreateFor(*this);
    SetText(m_texts.caption);
    if (const HWND main = GetAncestor(Parent(), GA_ROOTOWNER))
    {
        Send(WM_SETICON, ICON_SMALL, win::WindowRef(main).Send(WM_GETICON, ICON_SMALL2));
        Send(WM_SETICON, ICON_BIG, win::WindowRef(main).Send(WM_GETICON, ICON_BIG));
    }
    m_toolbarFont = win::Font(reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT)));
    CreateToolbar();

    m_printers.Enumerate();
    if (m_printers.Names().empty())
    {
        ShowMessage(m_texts.noPrinter, {}, MB_ICONERROR);
        EndDialog(IDCANCEL);
        return;
    }
    const win::ComboBox printerList(Item(kPrinterSelect));
    for (const std::string& name : m_printers.Names())
        printerList.Add(name);
    printerList.Select(std::max(m_printers.IndexOf(m_printers.GetDefaultPrinterName()), 0));
    OnPrinterSetup();

    Item(kPageNumber).SetText("1");
    ShowWindow(*this, SW_MAXIMIZE);
    SetFocus(Item(kHelp));
    m_tips.Send(TTM_ACTIVATE, TRUE);
}

void Preview::ReadScreenResolution()
{
    const win::ClientDc screen(nullptr);
    m_screenDpiX = GetDeviceCaps(screen, LOGPIXELSX);
    m_screenDpiY = GetDeviceCaps(screen, LOGPIXELSY);
    const int width = GetDeviceCaps(screen, HORZRES);
    const int height = GetDeviceCaps(screen, VERTRES);
    // A calibration read here applies until the window closes.
    if (const std::optional<MonitorCalibration> calibration = LoadMonitorCalibration())
        if (const auto dpi = calibration->PixelsPerInch(width, height))
            std::tie(m_screenDpiX, m_screenDpiY) = *dpi;
}

void Preview::AddButton(int id, int x, int disabledImage, int normalImage, std::string_view tip, bool groupMember)
{
    auto button = std::make_unique<TbButton>();
    button->Create("", Pixels(x, 1, kButtonSide, kButtonSide), *this, id, groupMember);
    const auto image = [](int index) {
        return Rect{index * kImageSide, 0, index * kImageSide + kImageSide - 1, kImageSide - 1};
    };
    button->SetStateBitmap(*m_strip, TbButton::Normal, image(normalImage));
    if (disabledImage >= 0)
        button->SetStateBitmap(*m_strip, TbButton::Disabled, image(disabledImage));
    m_tips.SetTip(*button, tip);
    m_buttons.push_back(std::move(button));
}

void Preview::CreateToolbar()
{
    const int wide = GetSystemMetrics(SM_CXSCREEN) > 800 ? 200 : 130;
    AddButton(kPriorPage, 8, 0, 1, m_texts.priorPage);
    AddButton(kNextPage, 168, 2, 3, m_texts.nextPage);
    AddButton(kZoomIn, 208, 4, 5, m_texts.zoomIn);
    AddButton(kZoomOut, 240, 6, 7, m_texts.zoomOut);
    AddButton(kPrint, 375, -1, 8, m_texts.printOut);
    AddButton(kPrinterSetting, 407, -1, 9, m_texts.printerSetting);
    AddButton(kOneToOne, 439, -1, 10, m_texts.oneToOne, true);
    AddButton(kAutoProportion, 471, -1, 11, m_texts.autoProportion, true);
    AddButton(kFitPaper, 503, -1, 12, m_texts.fitPaper, true);
    AddButton(kFitWidth, 535, -1, 13, m_texts.fitWidth, true);
    AddButton(kFitHeight, 567, -1, 14, m_texts.fitHeight, true);
    AddButton(kHelp, 642 + wide, -1, 15, m_texts.help);
    AddButton(kExit, 674 + wide, -1, 16, m_texts.exit);

    const HFONT font = reinterpret_cast<HFONT>(Send(WM_GETFONT));
    const auto add = [&](const wchar_t* type, DWORD style, const Rect& bounds, int id, std::string_view tip,
                         DWORD extended = 0) {
        auto control = std::make_unique<win::Window>();
        control->Create({.className = type,
                         .style = WS_CHILD | WS_VISIBLE | style,
                         .extendedStyle = extended,
                         .bounds = bounds,
                         .parent = *this,
                         .id = id});
        SendMessageW(*control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (!tip.empty())
            m_tips.SetTip(*control, tip);
        m_controls.push_back(std::move(control));
    };
    add(WC_EDITW, ES_RIGHT | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, Pixels(m_chinese ? 58 : 83, 5, 31, 23),
        kPageNumber, m_texts.pageNumber, WS_EX_CLIENTEDGE);
    add(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {275, 4, 365, 231}, kZoomSelect, m_texts.zoomSelect);
    add(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {602, 4, 632 + wide, 31 + wide}, kPrinterSelect,
        m_texts.printerSelect);
    add(WC_SCROLLBARW, SBS_VERT, {0, 0, 16, 100}, kVerticalBar, {});
    ShowWindow(Item(kVerticalBar), SW_HIDE);
    EnableWindow(Item(kVerticalBar), FALSE);

    FillZoomList(m_zoomSelection);
    const int group = m_mode == LayoutMode::ModeOneToOne   ? kOneToOne
                      : m_mode == LayoutMode::ModeFitPaper ? kFitPaper
                      : m_mode == LayoutMode::ModeFitWidth ? kFitWidth
                                                           : kFitHeight;
    for (const auto& button : m_buttons)
        if (button->Id() == group)
            button->SetCheck(true);
}

void Preview::FillZoomList(int selected)
{
    const win::ComboBox list(Item(kZoomSelect));
    list.Clear();
    for (const ZoomEntry& entry : m_zoom.Entries())
        list.Add(entry.text);
    m_zoomSelection = selected;
    list.Select(selected);
}

bool Preview::OnCommand(int id, int notification)
{
    const bool clicked = notification == BN_CLICKED || notification == BN_DOUBLECLICKED;
    switch (id)
    {
    case kPrint:
        if (notification == BN_CLICKED)
            OnPrint();
        return true;
    case kPrinterSetting:
        if (notification == BN_CLICKED)
            OnPageSetup();
        return true;
    case kPrinterSelect:
        if (notification == CBN_SELCHANGE)
            OnPrinterSetup();
        return true;
    case kPriorPage:
    case kNextPage:
        if (clicked)
            GoToPage(m_page + (id == kNextPage ? 1 : -1));
        return true;
    case kPageNumber:
        if (notification == EN_CHANGE)
            OnPageNumberChange();
        return true;
    case kZoomIn:
    case kZoomOut:
        if (clicked)
            StepZoom(id == kZoomIn);
        return true;
    case kZoomSelect:
        if (notification == CBN_SELCHANGE)
        {
            m_zoomSelection = win::ComboBox(Item(kZoomSelect)).Selection();
            OnZoomSelect();
        }
        return true;
    case kOneToOne:
    case kAutoProportion:
    case kFitPaper:
    case kFitWidth:
    case kFitHeight:
        if (notification == BN_CLICKED)
            OnLayoutMode();
        return true;
    case kHelp:
        return true;
    case kExit:
        if (notification == BN_CLICKED)
            EndDialog(IDCANCEL);
        return true;
    default:
        return false;
    }
}

win::Reply Preview::OnMessage(const win::Message& message)
{
    switch (message.id)
    {
    case WM_SYSCOMMAND:
        // Our item's id is not a multiple of 16, so it is compared whole.
        if (message.wParam == kMonitorCalibration)
        {
            MonitorCal().DoModal(*this);
            return 0;
        }
        break;
    case WM_SIZING: {
        auto& area = *reinterpret_cast<RECT*>(message.lParam);
        if (area.right - area.left < kSmallestWindow.cx)
            (message.wParam == WMSZ_LEFT || message.wParam == WMSZ_TOPLEFT || message.wParam == WMSZ_BOTTOMLEFT)
                ? area.left = area.right - kSmallestWindow.cx
                : area.right = area.left + kSmallestWindow.cx;
        if (area.bottom - area.top < kSmallestWindow.cy)
            (message.wParam == WMSZ_TOP || message.wParam == WMSZ_TOPLEFT || message.wParam == WMSZ_TOPRIGHT)
                ? area.top = area.bottom - kSmallestWindow.cy
                : area.bottom = area.top + kSmallestWindow.cy;
        return TRUE;
    }
    case WM_HSCROLL:
        if (message.lParam == 0)
        {
            OnHScroll(LOWORD(message.wParam));
            return 0;
        }
        break;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(message.lParam) == Item(kVerticalBar).Hwnd())
        {
            OnVScroll(LOWORD(message.wParam));
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return Dialog::OnMessage(message);
}

void Preview::OnPrinterSetup()
{
    const int index = win::ComboBox(Item(kPrinterSelect)).Selection();
    if (!m_printers.LoadPrinterSettings(index))
    {
        ShowMessage(m_texts.cannotConnect, {}, MB_ICONERROR);
        // Back to the default printer once; if even that fails, the preview cannot go on.
        const int fallback = std::max(m_printers.IndexOf(m_printers.GetDefaultPrinterName()), 0);
        if (fallback == index || !m_printers.LoadPrinterSettings(fallback))
        {
            ShowMessage(m_texts.deviceError, {}, MB_ICONERROR);
            EndDialog(IDCANCEL);
            return;
        }
        win::ComboBox(Item(kPrinterSelect)).Select(fallback);
        OnPrinterSetup();
        return;
    }
    win::OwnedDc printer = m_printers.CreateDc(index);
    if (!printer)
    {
        ShowMessage(m_texts.driverError, {}, MB_ICONERROR);
        return;
    }
    m_printer = std::move(printer);
    m_printerIndex = index;
    ComputeLayout();
    UpdateScrollBars();
    InvalidateRect(*this, nullptr, TRUE);
}

void Preview::OnPageSetup()
{
    if (!m_printer)
        return;
    Margins margins = MarginsOf(m_geometry, m_printable);
    if (!m_printers.RunPageSetup(*this, m_printerIndex, margins))
        return;
    if (win::OwnedDc printer = m_printers.CreateDc(m_printerIndex))
        m_printer = std::move(printer);
    ComputeLayout();
    UpdateScrollBars();
    InvalidateRect(*this, nullptr, TRUE);
}

void Preview::ComputeLayout()
{
    if (!m_printer)
        return;
    const HDC dc = m_printer;
    m_geometry = {.dpi = {std::max(GetDeviceCaps(dc, LOGPIXELSX), 1), std::max(GetDeviceCaps(dc, LOGPIXELSY), 1)},
                  .paper = {GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT)},
                  .offset = {GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)},
                  .printableSize = {GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)}};
    if (m_geometry.paper.cx <= 0 || m_geometry.paper.cy <= 0)
        m_geometry.paper = {m_geometry.offset.x * 2 + m_geometry.printableSize.cx,
                            m_geometry.offset.y * 2 + m_geometry.printableSize.cy};
    m_trueSize = {static_cast<int>(std::int64_t{m_imageSize.cx} * m_geometry.dpi.cx / std::max<int>(m_screenDpiX, 1)),
                  static_cast<int>(std::int64_t{m_imageSize.cy} * m_geometry.dpi.cy / std::max<int>(m_screenDpiY, 1))};
    m_paper = {0, 0, m_geometry.paper.cx, m_geometry.paper.cy};
    const std::optional<Margins> margins = m_printers.StoredMargins(m_printerIndex);
    m_printable = PrintableArea(m_geometry, margins ? &*margins : nullptr);
    m_paperOnScreen = OnScreen(m_paper, m_screenDpiX, m_screenDpiY, m_geometry.dpi);
    m_printableOnScreen = OnScreen(m_printable, m_screenDpiX, m_screenDpiY, m_geometry.dpi);

    m_pages = PageCount(m_mode, m_trueSize, m_printable.Extent());
    if (m_mode == LayoutMode::ModeFitPaper || m_mode == LayoutMode::ModeAutoProportion || m_page > m_pages)
        m_page = 1;
    UpdatePageButtons();

    // "One Page" fits the sheet into the window and moves in the list with its value.
    const Rect client = ClientRect();
    const int fit = FitZoomValue({client.Width(), client.Height() - m_toolbarHeight}, m_paperOnScreen.Extent());
    if (m_zoom.Entries()[static_cast<std::size_t>(m_zoom.IndexOfFit())].value != fit)
        FillZoomList(m_zoom.SetFitValue(fit, m_zoomSelection));
    m_zoomValue = m_zoom.Entries()[static_cast<std::size_t>(m_zoomSelection)].value;
    UpdateZoomButtons();
}

void Preview::UpdatePageButtons()
{
    Item(kPriorPage).Enable(m_page > 1);
    Item(kNextPage).Enable(m_page < m_pages);
    const std::string shown = Format("%d", m_page);
    if (Item(kPageNumber).Text() != shown)
        Item(kPageNumber).SetText(shown);
}

void Preview::GoToPage(int page)
{
    m_page = std::clamp(page, 1, m_pages);
    UpdatePageButtons();
    RefreshView();
}

void Preview::OnPageNumberChange()
{
    const std::optional<std::int64_t> typed = ParseInt(Item(kPageNumber).Text());
    if (!typed)
        return;
    if (*typed < 1 || *typed > m_pages)
    {
        Item(kPageNumber).SetText(Format("%d", *typed < 1 ? 1 : m_pages));
        return;
    }
    if (*typed == m_page)
        return;
    m_page = static_cast<int>(*typed);
    UpdatePageButtons();
    RefreshView();
}

void Preview::StepZoom(bool in)
{
    m_zoomSelection = ZoomList::Step(m_zoomSelection, in, static_cast<int>(m_zoom.Entries().size()));
    win::ComboBox(Item(kZoomSelect)).Select(m_zoomSelection);
    OnZoomSelect();
}

void Preview::UpdateZoomButtons()
{
    Item(kZoomIn).Enable(m_zoomSelection > 0);
    Item(kZoomOut).Enable(m_zoomSelection + 1 < static_cast<int>(m_zoom.Entries().size()));
}

void Preview::OnZoomSelect()
{
    const int value = m_zoom.Entries()[static_cast<std::size_t>(m_zoomSelection)].value;
    UpdateZoomButtons();
    m_zoomValue = value;
    UpdateScrollBars();
    InvalidateRect(*this, nullptr, TRUE);
}

void Preview::OnLayoutMode()
{
    const auto checked = [&](int id) {
        for (const auto& button : m_buttons)
            if (button->Id() == id)
                return button->GetCheck();
        return false;
    };
    m_mode = checked(kOneToOne)         ? LayoutMode::ModeOneToOne
             : checked(kAutoProportion) ? LayoutMode::ModeAutoProportion
             : checked(kFitPaper)       ? LayoutMode::ModeFitPaper
             : checked(kFitWidth)       ? LayoutMode::ModeFitWidth
                                        : LayoutMode::ModeFitHeight;
    ComputeLayout();
    UpdateScrollBars();
    InvalidateRect(*this, nullptr, TRUE);
}

void Preview::OnSize(Size)
{
    ComputeLayout();
    UpdateScrollBars();
    InvalidateRect(*this, nullptr, TRUE);
}

Rect Preview::GetViewRect() const
{
    Rect view = ClientRect();
    view.top = m_toolbarHeight;
    if (IsWindowEnabled(Item(kVerticalBar)))
        view.right -= GetSystemMetrics(SM_CXVSCROLL);
    return view;
}

Size Preview::PageOnScreen() const
{
    return SheetOnScreen(m_paperOnScreen.Extent(), m_zoomValue);
}

void Preview::UpdateScrollBars()
{
    const win::WindowRef vertical = Item(kVerticalBar);
    EnableWindow(vertical, FALSE);
    ShowWindow(vertical, SW_HIDE);
    Rect view = GetViewRect();
    const Size page = PageOnScreen();
    SCROLLINFO horizontal{.cbSize = sizeof(SCROLLINFO), .fMask = SIF_ALL | SIF_DISABLENOSCROLL};
    if (view.Width() > page.cx)
        horizontal.nMin = 0, horizontal.nMax = kNothingToScrollMax, horizontal.nPage = kNothingToScrollPage,
        m_scrollX = 0;
    else
    {
        horizontal.nMin = 0, horizontal.nMax = SheetScrollRange(page.cx), horizontal.nPage = view.Width();
        m_scrollX = (horizontal.nMax - horizontal.nMin - static_cast<int>(horizontal.nPage)) / 2;
    }
    horizontal.nPos = m_scrollX;
    SetScrollInfo(*this, SB_HORZ, &horizontal, TRUE);

    view = GetViewRect();
    SCROLLINFO down{.cbSize = sizeof(SCROLLINFO), .fMask = SIF_ALL};
    if (view.Height() > page.cy)
        down.nMin = 0, down.nMax = kNothingToScrollMax, down.nPage = kNothingToScrollPage, m_scrollY = 0;
    else
    {
        down.nMin = 0, down.nMax = SheetScrollRange(page.cy), down.nPage = view.Height(), m_scrollY = 0;
        const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
        MoveWindow(vertical, view.right - barWidth, view.top, barWidth, view.Height(), TRUE);
        EnableWindow(vertical, TRUE);
        ShowWindow(vertical, SW_SHOW);
    }
    down.nPos = m_scrollY;
    SetScrollInfo(vertical, SB_CTL, &down, TRUE);
}

void Preview::Scroll(int bar, int request)
{
    const HWND owner = bar == SB_HORZ ? Hwnd() : Item(kVerticalBar).Hwnd();
    const int kind = bar == SB_HORZ ? SB_HORZ : SB_CTL;
    SCROLLINFO info{.cbSize = sizeof(SCROLLINFO), .fMask = SIF_ALL};
    GetScrollInfo(owner, kind, &info);
    int position = info.nPos;
    switch (request)
    {
    case SB_LINEUP:
        --position;
        break;
    case SB_LINEDOWN:
        ++position;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    position = std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
    if (position == info.nPos)
        return;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(owner, kind, &info, TRUE);
    (bar == SB_HORZ ? m_scrollX : m_scrollY) = position;
    InvalidateRect(*this, nullptr, FALSE);
}

void Preview::RefreshView()
{
    const RECT view = win::ToNative(GetViewRect());
    InvalidateRect(*this, &view, FALSE);
    const RECT count = win::ToNative(PageCountPlace());
    InvalidateRect(*this, &count, TRUE);
    UpdateWindow(*this);
}

PreviewPageInfo Preview::PageInfo(int page, Size offsetUnit) const
{
    return PageRecord(m_mode, page, m_pages, m_trueSize, m_printable.Extent(), offsetUnit);
}

Rect Preview::PageCountPlace() const
{
    return {m_chinese ? 92 : 117, 3, 167, m_toolbarHeight - 4};
}

void Preview::DrawToolbarDecoration(HDC dc) const
{
    const win::Dc target(dc);
    const int width = ClientRect().Width();
    target.Fill({0, 0, width, m_toolbarHeight - 3}, GetSysColorBrush(COLOR_BTNFACE));
    target.Fill({0, m_toolbarHeight - 3, width, m_toolbarHeight - 2}, win::SystemColour(COLOR_BTNSHADOW));
    target.Fill({0, m_toolbarHeight - 2, width, m_toolbarHeight - 1}, win::SystemColour(COLOR_BTNHIGHLIGHT));
    target.Fill({0, m_toolbarHeight - 1, width, m_toolbarHeight}, kBlack);
    const win::Selected font(dc, GetStockObject(SYSTEM_FIXED_FONT));
    SetBkMode(dc, TRANSPARENT);
    target.UseTextColour(win::SystemColour(COLOR_BTNTEXT));
    const UINT format = DT_SINGLELINE | DT_VCENTER;
    target.Text({42, 3, m_chinese ? 67 : 92, m_toolbarHeight - 4}, m_texts.page, format);
    target.Text(PageCountPlace(), FormatRuntime(m_texts.ofPages, m_pages), format);
    for (const int x : {202, 369})
    {
        target.Fill({x, 3, x + 1, m_toolbarHeight - 4}, win::SystemColour(COLOR_BTNSHADOW));
        target.Fill({x + 1, 3, x + 2, m_toolbarHeight - 4}, win::SystemColour(COLOR_BTNHIGHLIGHT));
    }
}

void Preview::DrawSheet(HDC target, int page, const Rect& place)
{
    // The sheet is drawn at true size, then stretched to the zoom; its surfaces take the sheet's own size.
    const Size paper{std::max(m_paperOnScreen.Width(), 1), std::max(m_paperOnScreen.Height(), 1)};
    const win::Surface sheet(paper);
    if (!sheet.IsValid())
        return;
    sheet.Fill({0, 0, paper.cx, paper.cy}, Rgb(255, 255, 255));
    if (m_callback && m_printer)
    {
        const Size printable{std::max(m_printableOnScreen.Width(), 1), std::max(m_printableOnScreen.Height(), 1)};
        const win::Surface content(printable);
        if (content.IsValid())
        {
            content.Fill({0, 0, printable.cx, printable.cy}, Rgb(255, 255, 255));
            PreviewPageInfo info = PageInfo(page, printable);
            info.printPageNumber = 1;
            {
                const win::SavedDc saved(content);
                m_callback(content, info);
            }
            BitBlt(sheet, m_printableOnScreen.left, m_printableOnScreen.top, printable.cx, printable.cy, content, 0, 0,
                   SRCCOPY);
        }
    }
    SetStretchBltMode(target, HALFTONE);
    StretchBlt(target, place.left, place.top, place.Width(), place.Height(), sheet, 0, 0, paper.cx, paper.cy, SRCCOPY);
}

bool Preview::OnPaint()
{
    const win::PaintDc paint(*this);
    const Rect client = ClientRect();
    const win::Surface frame({std::max(client.Width(), 1), std::max(client.Height(), 1)});
    if (!frame.IsValid())
        return true;
    DrawToolbarDecoration(frame);

    const Rect view = GetViewRect();
    frame.Fill(view, win::SystemColour(COLOR_BTNSHADOW));
    const bool onePage = m_zoom.Entries()[static_cast<std::size_t>(m_zoomSelection)].fitsPage;
    const SheetTiling tiling = TileSheets(view, PageOnScreen(), {m_scrollX, m_scrollY}, m_page, m_pages, onePage);
    const win::Selected font(frame, GetStockObject(SYSTEM_FIXED_FONT));
    SetBkMode(frame, TRANSPARENT);
    for (const auto& [page, place] : tiling.sheets)
    {
        // A shadow below and right of the sheet, which lies on it as on a desk.
        frame.Fill({place.right, place.top + kShadow, place.right + kShadow, place.bottom + kShadow}, kBlack);
        frame.Fill({place.left + kShadow, place.bottom, place.right + kShadow, place.bottom + kShadow}, kBlack);
        if (tiling.numbered)
        {
            frame.UseTextColour(kBlack);
            const Rect label{place.left + kLabelIndent, place.top - kLabelHeight, place.right, place.top};
            frame.Text(label, Format("%3d", page), DT_SINGLELINE);
        }
        frame.Frame(place.Inflated(1, 1), kBlack);
        DrawSheet(frame, page, place);
    }
    BitBlt(paint, 0, 0, client.Width(), client.Height(), frame, 0, 0, SRCCOPY);
    return true;
}

void Preview::OnPrint()
{
    if (!m_callback)
    {
        ShowMessage(m_texts.noCallback, {}, MB_ICONERROR);
        return;
    }
    if (!m_printer)
        return;
    PageRangeInfo range{1, m_pages, m_page, 1};
    if (PageRange(range).DoModal(*this) != IDOK)
        return;
    const HDC dc = m_printer;
    const std::wstring name = win::ToWide(win::WindowRef::kProgramName);
    const DOCINFOW document{.cbSize = sizeof(DOCINFOW), .lpszDocName = name.c_str()};
    if (StartDocW(dc, &document) <= 0)
    {
        ShowMessage(m_texts.cannotStart, {}, MB_ICONERROR);
        EndDialog(IDCANCEL);
        return;
    }
    // Device coordinates start at the printable area's corner; the margins move the page inside it.
    const Point shift = m_printable.TopLeft() - m_geometry.offset;
    const Rect clip = Rect::At(shift, m_printable.Extent());
    for (int page = range.from; page <= range.to; ++page)
    {
        if (StartPage(dc) <= 0)
        {
            ShowMessage(m_texts.cannotStartPage, {}, MB_ICONERROR);
            break;
        }
        PreviewPageInfo info = PageInfo(page, m_printable.Extent());
        info.printPageNumber = range.printPageNumber;
        info.origin = info.origin + shift;
        {
            const win::SavedDc saved(dc);
            const win::Region region = win::MakeRegion(clip);
            SelectClipRgn(dc, region);
            m_callback(dc, info);
        }
        EndPage(dc);
    }
    EndDoc(dc);
    EndDialog(IDOK);
}

void Preview::OnDestroy()
{
    m_printers.StoreAll();
    m_buttons.clear();
    m_controls.clear();
    m_printer.Reset();
}

} // namespace kiv
