#include "app/remote_wiring.h"

#include "app/kiv_dlg.h"
#include "app/resource_ids.h"
#include "base/encoding.h"
#include "files/core/waveform/reference_file.h"
#include "files/core/waveform/wave_text.h"
#include "remote/core/copy_data.h"
#include "remote/remote_ids.h"
#include "win/convert.h"
#include "win/system.h"

#include <chrono>

namespace kiv
{
namespace
{

constexpr UINT kVisaTrayIconId = 420;
// A client that stops answering must not freeze the instrument: its answer is given up after this.
constexpr UINT kClientPatienceMs = 5000;
constexpr std::string_view kVisaTrayTip = "VISA Monitor";
// Work that a command started and that waits for the capture thread is waited for this long before the next command.
constexpr auto kQueuedWorkPatience = std::chrono::seconds(10);

} // namespace

RemoteWiring::RemoteWiring(CKivDlg& main)
    : m_main(main), m_commands({main.m_instrument, main.m_panel, main.m_shell, main.m_hardware, *this})
{
    Routes& routes = main.m_routes;
    routes.OnMessage(WM_COPYDATA, [this](const win::Message& message) { return OnCopyData(message); });
    routes.OnMessage(UM_REMOTE_COMMAND, [this] { m_commands.OnRemoteCommand(); });
    routes.OnMessage(UM_TRAY_NOTIFY, [this](const win::Message& message) { OnTrayNotify(message); });
    routes.OnMessage(UM_PING, [] {});
}

void RemoteWiring::ShowVisaMonitor(bool show)
{
    if (!show)
    {
        if (m_pVisaMonitor)
            m_pVisaMonitor->Hide();
        return;
    }
    if (!m_pVisaMonitor)
        m_pVisaMonitor =
            std::make_unique<VisaMonitor>([this](std::string_view text) { m_commands.QueueRemoteCommand(text); });
    m_pVisaMonitor->Show();
}

void RemoteWiring::OnDestroy()
{
    SetVisaTrayIcon(false);
    if (m_pVisaMonitor)
        m_pVisaMonitor->Destroy();
}

// Every kind answers 0, as the dialog's own procedure would: answers travel as separate blocks or in the window.
win::Reply RemoteWiring::OnCopyData(const win::Message& message)
{
    const auto& block = message.Data<COPYDATASTRUCT>();
    const std::span data(static_cast<const std::byte*>(block.lpData), block.lpData != nullptr ? block.cbData : 0);
    switch (static_cast<CopyDataKind>(block.dwData))
    {
    case CopyDataKind::Command:
        // The peer writes in the system's code page.
        m_commands.QueueRemoteCommand(FromAnsi(CommandText(data)));
        break;
    case CopyDataKind::Register:
        if (const std::optional<std::uint32_t> handle = RegisteredHandle(data))
            Register(reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(*handle))));
        break;
    case CopyDataKind::Unregister:
        Unregister();
        break;
    case CopyDataKind::Identify:
        Identify();
        break;
    case CopyDataKind::ProgramFolder:
        TellProgramFolder();
        break;
    }
    return 0;
}

// Any program can send the block, so the handle must name a window, and one of another program: answers sent to a
// window of this one would come back as commands.
void RemoteWiring::Register(HWND client)
{
    DWORD owner = 0;
    if (!IsWindow(client) || (GetWindowThreadProcessId(client, &owner), owner == GetCurrentProcessId()))
        return;
    SetVisaTrayIcon(true);
    m_hRemoteClient = client;
    m_commands.ResetLink();
}

void RemoteWiring::Unregister()
{
    SetVisaTrayIcon(false);
    m_hRemoteClient = nullptr;
    m_commands.ResetLink();
}

void RemoteWiring::SetVisaTrayIcon(bool add)
{
    if (add && !m_visaTray)
        m_visaTray.emplace(m_main);
    else if (!add)
        m_visaTray.reset();
}

RemoteWiring::TrayParts::TrayParts(win::WindowRef owner)
    : icon(owner, kVisaTrayIconId, IDI_VISA_TRAY, UM_TRAY_NOTIFY, kVisaTrayTip), menu(IDR_VISA_TRAY_MENU)
{
}

void RemoteWiring::OnTrayNotify(const win::Message& message) const
{
    const auto mouse = static_cast<UINT>(message.lParam);
    if (m_visaTray && (mouse == WM_LBUTTONUP || mouse == WM_RBUTTONUP))
        m_visaTray->menu.TrackPopup(0, m_main);
}

void RemoteWiring::Identify() const
{
    std::string title;
    if (m_hRemoteClient != nullptr)
    {
        std::array<wchar_t, kParentTitleBytes> buffer{};
        GetWindowTextW(GetParent(m_hRemoteClient), buffer.data(), static_cast<int>(buffer.size()));
        title = win::FromWide(buffer.data());
    }
    const IdentifyAnswer answer = kiv::Identify(m_hRemoteClient != nullptr, title);
    SetWindowLongPtrW(m_main, GWLP_USERDATA, static_cast<LONG_PTR>(answer));
}

void RemoteWiring::TellProgramFolder() const
{
    SetWindowLongPtrW(m_main, GWLP_USERDATA, kProgramFolderAnswer);
    m_main.Item(IDC_PROGRAM_FOLDER).SetText(win::FromWide(m_main.m_process.g_szExeFolder.c_str()));
}

void RemoteWiring::SendToClient(ReplyKind kind, std::span<const std::byte> data)
{
    if (m_hRemoteClient == nullptr)
        return;
    COPYDATASTRUCT block{.dwData = static_cast<ULONG_PTR>(kind),
                         .cbData = static_cast<DWORD>(data.size()),
                         .lpData = const_cast<std::byte*>(data.data())};
    // A client that has gone or hangs makes the send fail; nothing is retried.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(m_hRemoteClient, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block),
                        SMTO_NORMAL | SMTO_ABORTIFHUNG, kClientPatienceMs, &ignored);
}

void RemoteWiring::LogCommand(std::string_view text)
{
    if (m_pVisaMonitor)
        m_pVisaMonitor->AddRow(true, text);
}

void RemoteWiring::LogReturn(std::string_view text)
{
    if (m_pVisaMonitor)
        m_pVisaMonitor->AddRow(false, text);
}

void RemoteWiring::ResetToDefaults()
{
    m_main.m_acquisition.ResetToDefaults(false);
}

// A remote export asks nothing and says nothing; the busy bit tells the client that it has ended.
void RemoteWiring::SaveWaveText(const std::filesystem::path& file, int channel, WaveRange range)
{
    const win::WaitCursor waiting;
    (void)SaveWaveTextFile(m_main.m_instrument, file, channel, range);
}

void RemoteWiring::FitWindowToLayout()
{
    m_main.m_screen.FitWindow(m_main);
    SetWindowPos(m_main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_main.m_shell.InvalidateAll();
}

std::string RemoteWiring::MeasuredText(int channel, MeasType type) const
{
    return m_main.m_analysis.measurements.GetValueText(channel, type);
}

// A file that is missing or cannot be drawn leaves the slot as it was; the command has no answer to give.
void RemoteWiring::LoadReference(int slot, std::string_view path)
{
    const win::WaitCursor waiting;
    (void)LoadReferenceFile(m_main.m_files.links, slot, PathFromUtf8(path));
}

// Peeking answers the messages that other threads send, such as the capture thread's while it comes to a stop.
void RemoteWiring::RunQueued(UserMessage message)
{
    const auto deadline = std::chrono::steady_clock::now() + kQueuedWorkPatience;
    MSG queued{};
    while (std::chrono::steady_clock::now() < deadline && PeekMessageW(&queued, m_main, message, message, PM_REMOVE))
        DispatchMessageW(&queued);
}

void RemoteWiring::WaitFor(const std::function<bool()>& done)
{
    constexpr DWORD kLookMs = 1;
    const auto deadline = std::chrono::steady_clock::now() + kQueuedWorkPatience;
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
        MSG sent{};
        PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kLookMs, QS_SENDMESSAGE);
    }
}

} // namespace kiv
