#include "report/preview/preview_printers.h"

#include "base/text.h"
#include "win/convert.h"

#include <commdlg.h>
#include <cstring>
#include <winspool.h>

namespace kiv
{
namespace
{

constexpr std::string_view kKeyRoot = "SOFTWARE\\Morvik\\Preview\\";

/// Closes a printer handle.
struct PrinterHandle
{
    explicit PrinterHandle(const std::wstring& name)
    {
        if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle, nullptr))
            handle = nullptr;
    }
    ~PrinterHandle()
    {
        if (handle != nullptr)
            ClosePrinter(handle);
    }
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;

    HANDLE handle = nullptr;
};

win::GlobalMemory CopyBytes(const void* bytes, std::size_t size)
{
    win::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (block)
        std::memcpy(win::Locked<std::byte>(block).Get(), bytes, size);
    return block;
}

win::GlobalMemory DuplicateGlobal(HGLOBAL memory)
{
    if (memory == nullptr)
        return {};
    const win::Locked<std::byte> bytes(memory);
    return CopyBytes(bytes.Get(), GlobalSize(memory));
}

std::vector<std::byte> ReadBinary(HKEY key, const wchar_t* name)
{
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::vector<std::byte> bytes(size);
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS)
        return {};
    bytes.resize(size);
    return bytes;
}

void WriteBinary(HKEY key, const wchar_t* name, const void* bytes, std::size_t size)
{
    RegSetValueExW(key, name, 0, REG_BINARY, static_cast<const BYTE*>(bytes), static_cast<DWORD>(size));
}

/// A stored device mode is taken only when it is whole and names this printer.
bool IsSoundDevMode(const std::vector<std::byte>& bytes, const std::wstring& printer)
{
    if (bytes.size() < offsetof(DEVMODEW, dmFields))
        return false;
    DEVMODEW head{};
    std::memcpy(&head, bytes.data(), std::min(bytes.size(), sizeof(head)));
    if (head.dmSize < offsetof(DEVMODEW, dmFields) || std::size_t{head.dmSize} + head.dmDriverExtra > bytes.size())
        return false;
    const std::wstring_view device(head.dmDeviceName, wcsnlen(head.dmDeviceName, CCHDEVICENAME));
    return std::wstring_view(printer).substr(0, CCHDEVICENAME - 1) == device;
}

bool IsSoundDevNames(const std::vector<std::byte>& bytes)
{
    if (bytes.size() < sizeof(DEVNAMES) + sizeof(wchar_t))
        return false;
    DEVNAMES names{};
    std::memcpy(&names, bytes.data(), sizeof(names));
    const std::size_t characters = bytes.size() / sizeof(wchar_t);
    return names.wDriverOffset < characters && names.wDeviceOffset < characters && names.wOutputOffset < characters &&
           reinterpret_cast<const wchar_t*>(bytes.data())[characters - 1] == L'\0';
}

/// DEVNAMES as the common dialogs build it: the driver, the printer and the port after the four words.
win::GlobalMemory MakeDevNames(const std::wstring& driver, const std::wstring& device, const std::wstring& port)
{
    std::wstring text = driver + L'\0' + device + L'\0' + port + L'\0';
    const WORD first = sizeof(DEVNAMES) / sizeof(wchar_t);
    const DEVNAMES head{first, static_cast<WORD>(first + driver.size() + 1),
                        static_cast<WORD>(first + driver.size() + device.size() + 2), 0};
    std::vector<std::byte> bytes(sizeof(head) + text.size() * sizeof(wchar_t));
    std::memcpy(bytes.data(), &head, sizeof(head));
    std::memcpy(bytes.data() + sizeof(head), text.data(), text.size() * sizeof(wchar_t));
    return CopyBytes(bytes.data(), bytes.size());
}

/// Whether the print server of a network printer ("\\\\server\\queue") is on the network. The list of servers
/// comes from NETAPI32, loaded when needed; when it cannot be had, which is normal without a browser service, the
/// printer itself is asked.
bool EnumNetworkServers(const std::wstring& printer)
{
    if (!printer.starts_with(L"\\\\"))
        return true;
    const std::wstring server = printer.substr(2, printer.find(L'\\', 2) - 2);
    const auto canOpen = [&] { return PrinterHandle(printer).handle != nullptr; };

    using Enumerate =
        DWORD(WINAPI*)(const wchar_t*, DWORD, BYTE**, DWORD, DWORD*, DWORD*, DWORD, const wchar_t*, DWORD*);
    using Free = DWORD(WINAPI*)(void*);
    const win::Owned<HMODULE, win::closers::Module> library(LoadLibraryW(L"NETAPI32.DLL"));
    const auto enumerate =
        library ? reinterpret_cast<Enumerate>(reinterpret_cast<void*>(GetProcAddress(library, "NetServerEnum")))
                : nullptr;
    const auto release =
        library ? reinterpret_cast<Free>(reinterpret_cast<void*>(GetProcAddress(library, "NetApiBufferFree")))
                : nullptr;
    if (enumerate == nullptr || release == nullptr)
        return true;

    struct ServerInfo101
    {
        DWORD platform;
        wchar_t* name;
        DWORD major;
        DWORD minor;
        DWORD type;
        wchar_t* comment;
    };
    constexpr DWORD kLevel = 101;
    constexpr DWORD kServers = 0x2;
    constexpr DWORD kWholeList = 0xFFFFFFFF;
    BYTE* buffer = nullptr;
    DWORD read = 0;
    DWORD total = 0;
    const DWORD status = enumerate(nullptr, kLevel, &buffer, kWholeList, &read, &total, kServers, nullptr, nullptr);
    bool listed = false;
    if (buffer != nullptr)
    {
        const auto* servers = reinterpret_cast<const ServerInfo101*>(buffer);
        for (DWORD i = 0; i < read && !listed; ++i)
            listed =
                servers[i].name != nullptr && ToUpper(win::FromWide(servers[i].name)) == ToUpper(win::FromWide(server));
        release(buffer);
    }
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
        return canOpen();
    return listed;
}

} // namespace

void PreviewPrinters::Enumerate()
{
    m_names.clear();
    DWORD needed = 0;
    DWORD count = 0;
    constexpr DWORD kWhich = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    EnumPrintersW(kWhich, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !EnumPrintersW(kWhich, nullptr, 2, buffer.data(), needed, &needed, &count))
        return;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        m_names.push_back(win::FromWide(printers[i].pPrinterName));
    m_blocks.resize(m_names.size());
}

std::string PreviewPrinters::GetDefaultPrinterName() const
{
    wchar_t name[256] = {};
    DWORD size = std::size(name);
    if (GetDefaultPrinterW(name, &size) && IndexOf(win::FromWide(name)) >= 0)
        return win::FromWide(name);
    return m_names.empty() ? std::string() : m_names.front();
}

int PreviewPrinters::IndexOf(std::string_view name) const
{
    const auto found = std::ranges::find(m_names, name);
    return found == m_names.end() ? -1 : static_cast<int>(found - m_names.begin());
}

std::string PreviewPrinters::KeyOf(int index) const
{
    return std::string(kKeyRoot) + ReplaceAll(m_names[static_cast<std::size_t>(index)], "\\", "|");
}

bool PreviewPrinters::LoadPrinterSettings(int index)
{
    if (index < 0 || index >= static_cast<int>(m_names.size()))
        return false;
    if (m_blocks[index].devMode && m_blocks[index].devNames)
        return true;
    if (!EnumNetworkServers(win::ToWide(m_names[index])))
        return false;
    return LoadStored(index) || LoadDefaults(index);
}

bool PreviewPrinters::LoadStored(int index)
{
    win::RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, win::ToWide(KeyOf(index)).c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS)
        return false;
    const std::vector<std::byte> devMode = ReadBinary(key, L"DevMode");
    const std::vector<std::byte> devNames = ReadBinary(key, L"DevNames");
    if (!IsSoundDevMode(devMode, win::ToWide(m_names[index])) || !IsSoundDevNames(devNames))
        return false;
    m_blocks[index] = {CopyBytes(devMode.data(), devMode.size()), CopyBytes(devNames.data(), devNames.size())};
    return m_blocks[index].devMode && m_blocks[index].devNames;
}

// Asks the driver itself, so that the system's default printer stays as it is.
bool PreviewPrinters::LoadDefaults(int index)
{
    const std::wstring name = win::ToWide(m_names[index]);
    const PrinterHandle printer(name);
    if (printer.handle == nullptr)
        return false;
    const LONG size =
        DocumentPropertiesW(nullptr, printer.handle, const_cast<wchar_t*>(name.c_str()), nullptr, nullptr, 0);
    if (size <= 0)
        return false;
    win::GlobalMemory devMode(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size)));
    if (!devMode)
        return false;
    {
        const win::Locked<DEVMODEW> mode(devMode);
        if (DocumentPropertiesW(nullptr, printer.handle, const_cast<wchar_t*>(name.c_str()), mode.Get(), nullptr,
                                DM_OUT_BUFFER) != IDOK)
            return false;
    }
    DWORD needed = 0;
    GetPrinterW(printer.handle, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !GetPrinterW(printer.handle, 2, buffer.data(), needed, &needed))
        return false;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    m_blocks[index] = {std::move(devMode),
                       MakeDevNames(info->pDriverName, name, info->pPortName ? info->pPortName : L"")};
    return static_cast<bool>(m_blocks[index].devNames);
}

win::OwnedDc PreviewPrinters::CreateDc(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_blocks.size()) || !m_blocks[index].devMode)
        return {};
    const std::wstring name = win::ToWide(m_names[index]);
    const win::Locked<DEVMODEW> mode(m_blocks[index].devMode);
    return win::OwnedDc(CreateDCW(L"WINSPOOL", name.c_str(), nullptr, mode.Get()));
}

std::optional<Margins> PreviewPrinters::StoredMargins(int index) const
{
    win::RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, win::ToWide(KeyOf(index)).c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS)
        return std::nullopt;
    const std::vector<std::byte> bytes = ReadBinary(key, L"Margin");
    std::array<std::int32_t, 4> values{};
    if (bytes.size() != sizeof(values))
        return std::nullopt;
    std::memcpy(values.data(), bytes.data(), sizeof(values));
    return Margins{values[0], values[1], values[2], values[3]};
}

bool PreviewPrinters::RunPageSetup(win::WindowRef owner, int index, Margins& margins)
{
    if (!LoadPrinterSettings(index))
        return false;
    PAGESETUPDLGW setup{.lStructSize = sizeof(setup),
                        .hwndOwner = owner,
                        .hDevMode = DuplicateGlobal(m_blocks[index].devMode).Release(),
                        .hDevNames = DuplicateGlobal(m_blocks[index].devNames).Release(),
                        .Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES | PSD_DISABLEPRINTER,
                        .rtMargin = {margins.left, margins.top, margins.right, margins.bottom}};
    const bool confirmed = PageSetupDlgW(&setup) != FALSE;
    win::GlobalMemory devMode(setup.hDevMode);
    win::GlobalMemory devNames(setup.hDevNames);
    if (!confirmed)
        return false;
    if (devMode)
        m_blocks[index].devMode = std::move(devMode);
    if (devNames)
        m_blocks[index].devNames = std::move(devNames);
    margins = {setup.rtMargin.left, setup.rtMargin.top, setup.rtMargin.right, setup.rtMargin.bottom};
    win::RegistryKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, win::ToWide(KeyOf(index)).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        key.Receive(), nullptr) == ERROR_SUCCESS)
    {
        const std::array<std::int32_t, 4> values{margins.left, margins.top, margins.right, margins.bottom};
        WriteBinary(key, L"Margin", values.data(), sizeof(values));
    }
    return true;
}

void PreviewPrinters::StoreAll() const
{
    for (std::size_t index = 0; index < m_blocks.size(); ++index)
    {
        const Blocks& blocks = m_blocks[index];
        if (!blocks.devMode || !blocks.devNames)
            continue;
        win::RegistryKey key;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, win::ToWide(KeyOf(static_cast<int>(index))).c_str(), 0, nullptr, 0,
                            KEY_WRITE, nullptr, key.Receive(), nullptr) != ERROR_SUCCESS)
            continue;
        for (const auto& [name, block] :
             {std::pair{L"DevMode", blocks.devMode.Get()}, std::pair{L"DevNames", blocks.devNames.Get()}})
        {
            const win::Locked<std::byte> bytes(block);
            WriteBinary(key, name, bytes.Get(), GlobalSize(block));
        }
    }
}

} // namespace kiv
