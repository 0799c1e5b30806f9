// Ties the remote command link to the main window: the WM_COPYDATA blocks of a bridge program, the replies to its
// client window, the notification-area icon and the command monitor.
#pragma once

#include "remote/core/remote_commands.h"
#include "remote/core/remote_host.h"
#include "remote/visa_monitor.h"
#include "win/tray_icon.h"

#include <memory>
#include <optional>

namespace kiv
{

class CKivDlg;

class RemoteWiring final : private RemoteHost
{
public:
    explicit RemoteWiring(CKivDlg& main);

    /// Creates the monitor on first use and shows it; false hides it.
    void ShowVisaMonitor(bool show);
    /// The icon never outlives the window.
    void OnDestroy();

private:
    win::Reply OnCopyData(const win::Message& message);
    void Register(HWND client);
    void Unregister();
    void SetVisaTrayIcon(bool add);
    void OnTrayNotify(const win::Message& message) const;
    void Identify() const;
    void TellProgramFolder() const;

    // RemoteHost
    void SendToClient(ReplyKind kind, std::span<const std::byte> data) override;
    void LogCommand(std::string_view text) override;
    void LogReturn(std::string_view text) override;
    void ResetToDefaults() override;
    void SaveWaveText(const std::filesystem::path& file, int channel, WaveRange range) override;
    void FitWindowToLayout() override;
    std::string MeasuredText(int channel, MeasType type) const override;
    void LoadReference(int slot, std::string_view path) override;
    void RunQueued(UserMessage message) override;
    void WaitFor(const std::function<bool()>& done) override;

    CKivDlg& m_main;
    RemoteCommands m_commands;
    HWND m_hRemoteClient = nullptr;
    struct TrayParts
    {
        explicit TrayParts(win::WindowRef owner);

        win::TrayIcon icon;
        win::ResourceMenu menu;
    };
    std::optional<TrayParts> m_visaTray;
    std::unique_ptr<VisaMonitor> m_pVisaMonitor;
};

} // namespace kiv
