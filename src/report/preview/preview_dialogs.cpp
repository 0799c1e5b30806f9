#include "report/preview/preview_dialogs.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "win/convert.h"
#include "win/gdi.h"
#include "win/handle.h"

#include <cmath>

namespace kiv
{
namespace
{

constexpr std::wstring_view kCalibrationKey = L"SOFTWARE\\Morvik\\Preview\\Monitor Calibration";
constexpr Size kTemplateUnits{287, 134};
constexpr Size kDialogPixels{250, 190};
constexpr double kCentimetresPerInch = 2.54;
constexpr double kSmallestSize = 1;
constexpr double kLargestSize = 999;
constexpr int kTraditionalChinese = 1028;

// The page range dialog's controls.
enum PageRangeId
{
    kAllPages = 256,
    kCurrentPage,
    kSomePages,
    kFromBox,
    kToBox,
    kFromLabel,
    kToLabel,
    kPrintNumbers,
};

// The monitor calibration dialog's controls.
enum MonitorId
{
    kUnitLabel = 256,
    kSizeLabel,
    kWidthLabel,
    kHeightLabel,
    kCentimetres,
    kInches,
    kWidthBox,
    kHeightBox,
};

/// Five significant digits, without trailing zeros.
std::string FiveDigits(double value)
{
    return Format("%.5g", value);
}

const PreviewTexts& DialogTexts()
{
    return PreviewTextsFor(GetSystemDefaultLangID() == kTraditionalChinese ? kTraditionalChinese : 0);
}

template <class T>
bool ReadValue(HKEY key, const wchar_t* name, T& value)
{
    DWORD size = sizeof(T);
    DWORD type = 0;
    return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
           size == sizeof(T);
}

} // namespace

std::optional<std::pair<double, double>> MonitorCalibration::PixelsPerInch(int screenWidth, int screenHeight) const
{
    const double inchesAcross = unit == 0 ? width / kCentimetresPerInch : width;
    const double inchesDown = unit == 0 ? height / kCentimetresPerInch : height;
    if (!(inchesAcross > 0) || !(inchesDown > 0))
        return std::nullopt;
    const double x = screenWidth / inchesAcross;
    const double y = screenHeight / inchesDown;
    if (!(x >= 1) || !(y >= 1))
        return std::nullopt;
    return std::pair{x, y};
}

std::optional<MonitorCalibration> LoadMonitorCalibration()
{
    win::RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCalibrationKey.data(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return std::nullopt;
    MonitorCalibration calibration;
    if (!ReadValue(key, L"Unit", calibration.unit) || !ReadValue(key, L"Width", calibration.width) ||
        !ReadValue(key, L"Height", calibration.height))
        return std::nullopt;
    return calibration;
}

bool StoreMonitorCalibration(const MonitorCalibration& calibration)
{
    win::RegistryKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCalibrationKey.data(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Receive(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    const auto write = [&](const wchar_t* name, const auto& value) {
        return RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
               ERROR_SUCCESS;
    };
    return write(L"Unit", calibration.unit) && write(L"Width", calibration.width) &&
           write(L"Height", calibration.height);
}

PreviewSmallDialog::PreviewSmallDialog(DWORD style, const PreviewTexts& texts)
    : Dialog(win::BlankTemplate{style, kTemplateUnits}), m_texts(texts)
{
}

void PreviewSmallDialog::OnInitDialog()
{
    const Rect owner =
        Parent() ? Parent().ScreenRect() : Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const Point centre = owner.Centre();
    SetWindowPos(*this, nullptr, centre.x - kDialogPixels.cx / 2, centre.y - kDialogPixels.cy / 2, kDialogPixels.cx,
                 kDialogPixels.cy, SWP_NOZORDER);
    const HWND main = GetAncestor(Parent(), GA_ROOTOWNER);
    if (main != nullptr)
    {
        Send(WM_SETICON, ICON_SMALL, win::WindowRef(main).Send(WM_GETICON, ICON_SMALL2));
        Send(WM_SETICON, ICON_BIG, win::WindowRef(main).Send(WM_GETICON, ICON_BIG));
    }
}

win::WindowRef PreviewSmallDialog::AddControl(const wchar_t* className, std::string_view text, DWORD style,
                                              const Rect& bounds, int id, DWORD extendedStyle)
{
    auto control = std::make_unique<win::Window>();
    control->Create({.className = className,
                     .text = text,
                     .style = WS_CHILD | WS_VISIBLE | style,
                     .extendedStyle = extendedStyle,
                     .bounds = bounds,
                     .parent = *this,
                     .id = id});
    SendMessageW(*control, WM_SETFONT, static_cast<WPARAM>(Send(WM_GETFONT)), FALSE);
    const win::WindowRef made = *control;
    m_controls.push_back(std::move(control));
    return made;
}

PageRange::PageRange(PageRangeInfo& info)
    : PreviewSmallDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                         DialogTexts()),
      m_info(info)
{
}

void PageRange::OnInitDialog()
{
    PreviewSmallDialog::OnInitDialog();
    SetText(m_texts.pageRange);
    AddControl(WC_BUTTONW, m_texts.allPages, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {10, 10, 150, 30}, kAllPages);
    AddControl(WC_BUTTONW, m_texts.currentPage, BS_AUTORADIOBUTTON, {10, 40, 150, 60}, kCurrentPage);
    AddControl(WC_BUTTONW, m_texts.pages, BS_AUTORADIOBUTTON, {10, 70, 80, 90}, kSomePages);
    AddControl(WC_STATICW, m_texts.from, SS_LEFT, {80, 70, 115, 90}, kFromLabel);
    AddControl(WC_EDITW, Format("%d", m_info.from), ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
               {120, 68, 160, 92}, kFromBox, WS_EX_CLIENTEDGE);
    AddControl(WC_STATICW, m_texts.to, SS_LEFT, {170, 70, 185, 90}, kToLabel);
    AddControl(WC_EDITW, Format("%d", m_info.to), ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, {195, 68, 235, 92}, kToBox,
               WS_EX_CLIENTEDGE);
    AddControl(WC_BUTTONW, m_texts.printPageNumber, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, {10, 100, 240, 120},
               kPrintNumbers);
    AddControl(WC_BUTTONW, m_texts.print, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {100, 130, 160, 158}, IDOK);
    AddControl(WC_BUTTONW, m_texts.cancel, BS_PUSHBUTTON | WS_TABSTOP, {170, 130, 230, 158}, IDCANCEL);
    win::Button(Item(kAllPages)).Check();
    win::Button(Item(kPrintNumbers)).Check();
    EnableRange(false);
}

void PageRange::EnableRange(bool enabled)
{
    for (const int id : {kFromLabel, kFromBox, kToLabel, kToBox})
        Item(id).Enable(enabled);
}

bool PageRange::OnCommand(int id, int notification)
{
    if ((id == kAllPages || id == kCurrentPage || id == kSomePages) && notification == BN_CLICKED)
    {
        EnableRange(win::Button(Item(kSomePages)).IsChecked());
        return true;
    }
    return false;
}

void PageRange::OnOK()
{
    if (win::Button(Item(kSomePages)).IsChecked())
    {
        const std::optional<std::int64_t> a = ParseInt(Trim(Item(kFromBox).Text()));
        const std::optional<std::int64_t> b = ParseInt(Trim(Item(kToBox).Text()));
        const auto inside = [&](std::optional<std::int64_t> page) {
            return page && *page >= m_info.from && *page <= m_info.to;
        };
        if (!inside(a) || !inside(b))
        {
            ShowMessage(m_texts.rangeError, {}, MB_ICONERROR);
            return;
        }
        m_info.from = static_cast<std::int32_t>(std::min(*a, *b));
        m_info.to = static_cast<std::int32_t>(std::max(*a, *b));
    }
    else if (win::Button(Item(kCurrentPage)).IsChecked())
        m_info.from = m_info.to = m_info.current;
    m_info.printPageNumber = win::Button(Item(kPrintNumbers)).IsChecked() ? 1 : 0;
    EndDialog(IDOK);
}

MonitorCal::MonitorCal() : PreviewSmallDialog(WS_POPUP | WS_CAPTION | WS_DLGFRAME | WS_SYSMENU, DialogTexts()) {}

void MonitorCal::OnInitDialog()
{
    PreviewSmallDialog::OnInitDialog();
    SetText(m_texts.monitorCalibration);
    AddControl(WC_STATICW, m_texts.unit, SS_LEFT, {10, 10, 210, 30}, kUnitLabel);
    AddControl(WC_BUTTONW, m_texts.centimeter, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {10, 40, 100, 60},
               kCentimetres);
    AddControl(WC_BUTTONW, m_texts.inch, BS_AUTORADIOBUTTON, {120, 40, 230, 60}, kInches);
    AddControl(WC_STATICW, m_texts.monitorSize, SS_LEFT, {10, 70, 240, 90}, kSizeLabel);
    AddControl(WC_STATICW, m_texts.width, SS_LEFT, {10, 100, 55, 120}, kWidthLabel);
    AddControl(WC_EDITW, "", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, {60, 98, 115, 122}, kWidthBox,
               WS_EX_CLIENTEDGE);
    AddControl(WC_STATICW, m_texts.height, SS_LEFT, {120, 100, 165, 120}, kHeightLabel);
    AddControl(WC_EDITW, "", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, {170, 98, 225, 122}, kHeightBox, WS_EX_CLIENTEDGE);
    AddControl(WC_BUTTONW, m_texts.ok, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {100, 130, 160, 158}, IDOK);
    AddControl(WC_BUTTONW, m_texts.cancel, BS_PUSHBUTTON | WS_TABSTOP, {170, 130, 230, 158}, IDCANCEL);

    if (const std::optional<MonitorCalibration> stored = LoadMonitorCalibration())
    {
        m_shownUnit = stored->unit == 1 ? 1 : 0;
        Show(stored->width, stored->height);
    }
    else
    {
        const win::ClientDc screen(nullptr);
        const double width = GetDeviceCaps(screen, HORZRES) * kCentimetresPerInch / GetDeviceCaps(screen, LOGPIXELSX);
        const double height = GetDeviceCaps(screen, VERTRES) * kCentimetresPerInch / GetDeviceCaps(screen, LOGPIXELSY);
        m_shownUnit = 0;
        Show(width, height);
    }
    win::Button(Item(m_shownUnit == 1 ? kInches : kCentimetres)).Check();
}

void MonitorCal::Show(double width, double height)
{
    Item(kWidthBox).SetText(FiveDigits(width));
    Item(kHeightBox).SetText(FiveDigits(height));
}

std::optional<double> MonitorCal::Read(int id) const
{
    return ParseDouble(Trim(Item(id).Text()));
}

bool MonitorCal::OnCommand(int id, int notification)
{
    if ((id != kCentimetres && id != kInches) || notification != BN_CLICKED)
        return false;
    const int unit = id == kInches ? 1 : 0;
    if (unit != m_shownUnit)
    {
        const double factor = unit == 0 ? kCentimetresPerInch : 1 / kCentimetresPerInch;
        Show(Read(kWidthBox).value_or(0) * factor, Read(kHeightBox).value_or(0) * factor);
        m_shownUnit = unit;
    }
    return true;
}

void MonitorCal::OnOK()
{
    const std::optional<double> width = Read(kWidthBox);
    const std::optional<double> height = Read(kHeightBox);
    const auto valid = [](std::optional<double> value) {
        return value && *value >= kSmallestSize && *value <= kLargestSize;
    };
    if (!valid(width) || !valid(height))
    {
        ShowMessage(m_texts.settingError, {}, MB_ICONERROR);
        return;
    }
    const int unit = win::Button(Item(kCentimetres)).IsChecked() ? 0 : 1;
    // Without the right to store it, the dialog closes as the user expects and nothing is kept.
    (void)StoreMonitorCalibration({unit, *width, *height});
    EndDialog(IDOK);
}

} // namespace kiv
