#include "system/harness/test_printer.h"

#include "base/file.h"
#include "system/harness/wait.h"

#include <windows.h>
#include <winspool.h>

namespace kiv::test
{
namespace
{

// As small as the driver accepts: one A4 page at 300 dots per inch.
constexpr std::string_view kPpd = R"(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*LanguageVersion: English
*ModelName: "KIV Test Printer"
*NickName: "KIV Test Printer"
*ColorDevice: True
*DefaultResolution: 300dpi
*Resolution 300dpi/300 dpi: ""
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)";

constexpr std::wstring_view kPpdName = L"kiv-test-printer.ppd";

/// The spooler looks for a driver's files in its version folder of the driver directory.
std::filesystem::path DriverFolder()
{
    wchar_t folder[MAX_PATH] = {};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof(folder), &needed))
        return {};
    return std::filesystem::path(folder) / L"3";
}

/// The file as Wine's spooler names a Unix file, which it writes each job into.
std::wstring UnixName(const std::filesystem::path& file)
{
    char unix[MAX_PATH * 3] = {};
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr)
        return file.wstring();
    char* name = convert(std::filesystem::absolute(file).c_str());
    if (name == nullptr)
        return file.wstring();
    lstrcpynA(unix, name, sizeof(unix));
    HeapFree(GetProcessHeap(), 0, name);
    return std::filesystem::path(unix).wstring();
}

} // namespace

TestPrinter::TestPrinter(const std::filesystem::path& output) : m_output(std::filesystem::absolute(output))
{
    const std::filesystem::path ppd = DriverFolder() / kPpdName;
    std::error_code ignored;
    std::filesystem::create_directories(ppd.parent_path(), ignored);
    if (!WriteWholeFile(ppd, kPpd))
        return;
    std::wstring driverName = kName;
    std::wstring driverFile = L"wineps.drv";
    std::wstring dataFile = ppd.wstring();
    DRIVER_INFO_3W driver{.cVersion = 3,
                          .pName = driverName.data(),
                          .pDriverPath = driverFile.data(),
                          .pDataFile = dataFile.data(),
                          .pConfigFile = driverFile.data()};
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES))
        return;
    std::wstring port = UnixName(m_output);
    std::wstring processor = L"WinPrint";
    std::wstring datatype = L"RAW";
    PRINTER_INFO_2W printer{.pPrinterName = driverName.data(),
                            .pPortName = port.data(),
                            .pDriverName = driverName.data(),
                            .pPrintProcessor = processor.data(),
                            .pDatatype = datatype.data(),
                            .Attributes = PRINTER_ATTRIBUTE_LOCAL};
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    if (added == nullptr)
        return;
    ClosePrinter(added);
    m_installed = SetDefaultPrinterW(kName) != FALSE;
}

TestPrinter::~TestPrinter()
{
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{.DesiredAccess = PRINTER_ALL_ACCESS};
    if (OpenPrinterW(const_cast<wchar_t*>(kName), &printer, &access))
    {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

std::string TestPrinter::WaitForJob() const
{
    std::string job;
    WaitUntil("the printer to write its job", [&] {
        const std::optional<std::string> text = ReadWholeText(m_output);
        if (!text || text->find("%%EOF") == std::string::npos)
            return false;
        job = *text;
        return true;
    });
    return job;
}

} // namespace kiv::test
