#include "report/wo_excel.h"

#include "base/encoding.h"
#include "base/file.h"
#include "report/automation_guard.h"

#include <charconv>

namespace kiv
{
namespace
{

using win::Variant;

// Excel's object model, bound by its published dispatch identifiers.
namespace dispid
{
constexpr DISPID kWorkbooks = 0x23C;
constexpr DISPID kVersion = 0x188;
constexpr DISPID kVisible = 0x22E;
constexpr DISPID kQuit = 0x12E;
constexpr DISPID kAdd = 0xB5;
constexpr DISPID kOpen = 0x2AA;
constexpr DISPID kClose = 0x115;
constexpr DISPID kSaveAs = 0x11C;
constexpr DISPID kWorksheets = 0x1E5;
constexpr DISPID kItem = 0xAA;
constexpr DISPID kRange = 0xC5;
constexpr DISPID kChartObjects = 0x424;
constexpr DISPID kChart = 0x7;
constexpr DISPID kChartType = 0x578;
constexpr DISPID kSetSourceData = 0x585;
constexpr DISPID kHasTitle = 0x36;
constexpr DISPID kEntireColumn = 0xF6;
constexpr DISPID kAutoFit = 0xED;
constexpr DISPID kFont = 0x92;
constexpr DISPID kValue2 = 0x56C;
constexpr DISPID kFontName = 0x6E;
constexpr DISPID kFontSize = 0x68;
constexpr DISPID kFontColor = 0x63;
} // namespace dispid

constexpr long kXlXYScatterSmoothNoMarkers = 73;
constexpr short kXlColumns = 2;
constexpr short kXlCsv = 6;
constexpr short kXlFormattedText = 36;
constexpr short kXlHtml = 44;

// Where the chart sits on the sheet, in points.
constexpr double kChartLeft = 250;
constexpr double kChartTop = 30;
constexpr double kChartWidth = 500;
constexpr double kChartHeight = 250;

/// Excel has a current folder of its own, so every name it gets is absolute.
Variant FileName(const std::filesystem::path& path)
{
    return Variant(PathToUtf8(std::filesystem::absolute(path)));
}

int LeadingNumber(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

WoExcel::WoExcel()
{
    if (!Start())
        return;
    Guarded([&] { m_version = LeadingNumber(m_application.GetProperty(dispid::kVersion).Text()); });
    // A hidden Excel that nobody quits would stay for good.
    Quit();
    m_status = Status::None;
}

WoExcel::~WoExcel()
{
    Quit();
}

bool WoExcel::Start()
{
    m_application = win::DispatchObject::Create(L"Excel.Application");
    if (!m_application)
    {
        m_status = Status::NotStarted;
        return false;
    }
    return Guarded([&] { m_application.PutProperty(dispid::kVisible, Variant::Bool(false)); });
}

void WoExcel::OpenFirstSheet()
{
    m_worksheets = m_workbook.GetObject(dispid::kWorksheets);
    m_worksheet = m_worksheets.GetObject(dispid::kItem, {Variant::Long(1)});
}

bool WoExcel::CreateWorkbook(const std::filesystem::path& path, int mode)
{
    m_status = Status::None;
    if (PathExists(path))
    {
        m_status = Status::WorkbookExists;
        return false;
    }
    if (!m_application && !Start())
        return false;
    return Guarded([&] {
        m_workbooks = m_application.GetObject(dispid::kWorkbooks);
        m_workbook = m_workbooks.CallForObject(dispid::kAdd, {Variant::Missing()});
        const Variant format = mode == 1   ? Variant::Short(kXlCsv)
                               : mode == 2 ? Variant::Short(kXlFormattedText)
                               : mode == 3 ? Variant::Short(kXlHtml)
                                           : Variant::Missing();
        const Variant missing = Variant::Missing();
        m_workbook.Call(dispid::kSaveAs, {FileName(path), format, missing, missing, missing, missing, Variant::Long(0),
                                          missing, missing, missing, missing});
        OpenFirstSheet();
    });
}

bool WoExcel::ConvertTextToWorkbook(const std::filesystem::path& source, const std::filesystem::path& target,
                                    ReportFormat format, int channelColumns, std::int64_t dataRows, bool chart)
{
    m_status = Status::None;
    if (!PathExists(source) || PathExists(target))
    {
        m_status = Status::SourceMissingOrTargetExists;
        return false;
    }
    if (!m_application && !Start())
        return false;
    const bool converted = Guarded([&] {
        m_workbooks = m_application.GetObject(dispid::kWorkbooks);
        m_workbook = m_workbooks.CallForObject(dispid::kOpen, {FileName(source)});
        OpenFirstSheet();
        PrepareSheet();
        const Variant missing = Variant::Missing();
        const auto fileFormat = static_cast<short>(ExcelFileFormat(format, PathToUtf8(target.extension()), m_version));
        m_workbook.Call(dispid::kSaveAs, {FileName(target), Variant::Short(fileFormat), missing, missing, missing,
                                          missing, Variant::Long(0), missing, missing, missing, missing});
    });
    if (!converted)
        return false;
    if (chart)
        return AddChart(ChartRange(channelColumns, dataRows));
    return true;
}

void WoExcel::PrepareSheet()
{
    const win::DispatchObject range = m_worksheet.GetObject(dispid::kRange, {Variant("A1"), Variant("M1")});
    range.GetObject(dispid::kEntireColumn).Call(dispid::kAutoFit);
}

bool WoExcel::AddChart(std::string_view rangeText)
{
    if (!m_worksheet)
        return false;
    return Guarded([&] {
        const win::DispatchObject chartObjects = m_worksheet.CallForObject(dispid::kChartObjects, {Variant::Missing()});
        const win::DispatchObject chartObject =
            chartObjects.CallForObject(dispid::kAdd, {Variant::Double(kChartLeft), Variant::Double(kChartTop),
                                                      Variant::Double(kChartWidth), Variant::Double(kChartHeight)});
        const win::DispatchObject chart = chartObject.GetObject(dispid::kChart);
        chart.PutProperty(dispid::kChartType, Variant::Long(kXlXYScatterSmoothNoMarkers));
        const win::DispatchObject range = m_worksheet.GetObject(dispid::kRange, {Variant(rangeText)});
        chart.Call(dispid::kSetSourceData, {Variant::Dispatch(range.Get()), Variant::Short(kXlColumns)});
        chart.PutProperty(dispid::kHasTitle, Variant::Bool(false));
    });
}

bool WoExcel::WriteCell(std::string_view cell, std::string_view value, std::string_view font, int points, long colour)
{
    if (!m_worksheet)
        return false;
    return Guarded([&] {
        const win::DispatchObject range = m_worksheet.GetObject(dispid::kRange, {Variant(cell)});
        if (!font.empty())
        {
            const win::DispatchObject fontObject = range.GetObject(dispid::kFont);
            fontObject.PutProperty(dispid::kFontName, Variant(font));
            fontObject.PutProperty(dispid::kFontSize, Variant::Double(points));
            fontObject.PutProperty(dispid::kFontColor, Variant::Long(colour));
        }
        if (!value.empty())
            range.PutProperty(dispid::kValue2, Variant(value));
    });
}

bool WoExcel::SetVisible(bool visible)
{
    if (!m_application)
        return false;
    return Guarded([&] { m_application.PutProperty(dispid::kVisible, Variant::Bool(visible)); });
}

bool WoExcel::Quit()
{
    m_worksheet.Release();
    m_worksheets.Release();
    bool closed = true;
    // Each step runs even when an earlier one failed, so that no hidden Excel is left holding a file.
    if (m_workbook)
        closed = Guarded([&] {
                     m_workbook.Call(dispid::kClose, {Variant::Short(1), Variant::Missing(), Variant::Short(0)});
                 }) &&
                 closed;
    m_workbook.Release();
    if (m_workbooks)
        closed = Guarded([&] { m_workbooks.Call(dispid::kClose); }) && closed;
    m_workbooks.Release();
    if (m_application)
        closed = Guarded([&] { m_application.Call(dispid::kQuit); }) && closed;
    m_application.Release();
    return closed;
}

} // namespace kiv
