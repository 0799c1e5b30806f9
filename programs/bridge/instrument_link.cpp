#include "bridge/instrument_link.h"

#include <array>

namespace kiv::bridge
{
namespace
{

// The blocks to the instrument, by the WM_COPYDATA kind that the instrument expects.
constexpr std::uintptr_t kCommand = 0;
constexpr std::uintptr_t kRegister = 2;
constexpr std::uintptr_t kUnregister = 3;
constexpr std::uintptr_t kIdentify = 4;
constexpr std::uintptr_t kProgramFolder = 5;

// The blocks from the instrument.
constexpr std::uintptr_t kTextAnswer = 0;
constexpr std::uintptr_t kSampleAnswer = 3;

// What the instrument leaves in its user-data word after an identification: nobody registered, this bridge (known by
// the title of its client's parent) registered, or another client registered.
constexpr LONG_PTR kNoClient = 0x4B49'5630;
constexpr LONG_PTR kMonitorClient = 0x4B49'5631;
constexpr LONG_PTR kProgramFolderAnswer = 1152;
constexpr int kProgramFolderControl = 1152;

constexpr wchar_t kInstrumentClass[] = L"ZorvaKivClass";
constexpr wchar_t kMonitorTitle[] = L"YbVisaMonitor";
constexpr wchar_t kClientClass[] = L"KivBridgeClient";

// A long transfer or export may take a while; a hung instrument must not hang the bridge for ever.
constexpr UINT kSendTimeoutMs = 60'000;

std::string Narrow(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

} // namespace

std::string_view Describe(LinkError error)
{
    switch (error)
    {
    case LinkError::NoInstrument:
        return "No KIV instrument is running: start KIV.exe first.";
    case LinkError::NotAccepted:
        return "The running KIV did not accept this bridge as its client.";
    case LinkError::Unresponsive:
        return "KIV did not answer in time.";
    case LinkError::NoClientWindow:
        return "The bridge could not create its client window.";
    }
    return "Unknown error.";
}

InstrumentLink::~InstrumentLink()
{
    if (m_registered && IsWindow(m_instrument))
        SendBlock(kUnregister, nullptr, 0);
    if (m_client != nullptr)
        SetWindowLongPtrW(m_client, GWLP_USERDATA, 0);
}

std::optional<LinkError> InstrumentLink::Connect()
{
    m_instrument = FindWindowW(kInstrumentClass, nullptr);
    if (m_instrument == nullptr)
        return LinkError::NoInstrument;
    if (!CreateClientWindow())
        return LinkError::NoClientWindow;

    // Window handles carry 32 significant bits, also in a 64-bit process.
    const auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_client));
    if (!SendBlock(kRegister, &handle, sizeof handle))
        return LinkError::Unresponsive;
    m_registered = true;
    if (Identify() != kMonitorClient)
        return LinkError::NotAccepted;
    return std::nullopt;
}

std::optional<LinkError> InstrumentLink::Send(std::string_view command, std::vector<Answer>& answers)
{
    std::string text(command);
    m_collecting = &answers;
    const bool sent = SendBlock(kCommand, text.c_str(), static_cast<DWORD>(text.size() + 1));
    m_collecting = nullptr;
    return sent ? std::nullopt : std::optional(LinkError::Unresponsive);
}

std::optional<std::string> InstrumentLink::ProgramFolder()
{
    if (!SendBlock(kProgramFolder, nullptr, 0) ||
        GetWindowLongPtrW(m_instrument, GWLP_USERDATA) != kProgramFolderAnswer)
        return std::nullopt;
    std::array<wchar_t, MAX_PATH + 1> folder{};
    GetDlgItemTextW(m_instrument, kProgramFolderControl, folder.data(), static_cast<int>(folder.size()));
    return Narrow(folder.data());
}

bool InstrumentLink::CreateClientWindow()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const WNDCLASSW windowClass{.lpfnWndProc = ClientProcedure, .hInstance = instance, .lpszClassName = kClientClass};
    RegisterClassW(&windowClass);
    // The instrument knows its bridge by the title of the client's parent.
    const HWND monitor =
        CreateWindowExW(0, kClientClass, kMonitorTitle, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    m_client = CreateWindowExW(0, kClientClass, L"", WS_CHILD, 0, 0, 0, 0, monitor, nullptr, instance, nullptr);
    if (m_client == nullptr)
        return false;
    SetWindowLongPtrW(m_client, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

bool InstrumentLink::SendBlock(std::uintptr_t kind, const void* data, DWORD size)
{
    COPYDATASTRUCT block{.dwData = kind, .cbData = size, .lpData = const_cast<void*>(data)};
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(m_instrument, WM_COPYDATA, reinterpret_cast<WPARAM>(m_client),
                               reinterpret_cast<LPARAM>(&block), SMTO_ABORTIFHUNG, kSendTimeoutMs, &result) != 0;
}

std::int32_t InstrumentLink::Identify()
{
    if (!SendBlock(kIdentify, nullptr, 0))
        return static_cast<std::int32_t>(kNoClient);
    return static_cast<std::int32_t>(GetWindowLongPtrW(m_instrument, GWLP_USERDATA));
}

// The instrument's answers arrive here while our own send to it is still waiting.
LRESULT CALLBACK InstrumentLink::ClientProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COPYDATA)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* link = reinterpret_cast<InstrumentLink*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto& block = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (link == nullptr || link->m_collecting == nullptr || (block.cbData != 0 && block.lpData == nullptr))
        return TRUE;
    std::string bytes = block.cbData != 0 ? std::string(static_cast<const char*>(block.lpData), block.cbData) : "";
    if (block.dwData == kTextAnswer)
    {
        bytes = bytes.substr(0, bytes.find('\0'));
        link->m_collecting->push_back({Answer::Kind::Text, std::move(bytes)});
    }
    else if (block.dwData == kSampleAnswer)
        link->m_collecting->push_back({Answer::Kind::Samples, std::move(bytes)});
    return TRUE;
}

} // namespace kiv::bridge
