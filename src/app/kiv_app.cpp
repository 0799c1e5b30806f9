#include <winsock2.h>

#include "app/kiv_app.h"

#include "acquisition/kivrun_library.h"
#include "app/kiv_dlg.h"
#include "app/resource_ids.h"
#include "base/encoding.h"
#include "win/com.h"
#include "win/image.h"
#include "win/system.h"

#include <cstdlib>

namespace kiv
{
namespace
{

// Keeps Windows Sockets running for its life.
class Sockets
{
public:
    Sockets()
    {
        WSADATA details;
        m_ready = WSAStartup(MAKEWORD(1, 1), &details) == 0;
    }
    Sockets(const Sockets&) = delete;
    Sockets& operator=(const Sockets&) = delete;
    ~Sockets()
    {
        if (m_ready)
            WSACleanup();
    }

    bool Ready() const { return m_ready; }

private:
    bool m_ready;
};

void UseSystemCodePage()
{
    InstallAnsiCodec({
        .encode =
            [](std::u16string_view text) { return win::FromWide(std::wstring(text.begin(), text.end()), CP_ACP); },
        .decode =
            [](std::string_view bytes) {
                const std::wstring text = win::ToWide(bytes, CP_ACP);
                return std::u16string(text.begin(), text.end());
            },
    });
}

void RegisterWindowClasses()
{
    const INITCOMMONCONTROLSEX controls{sizeof controls,
                                        ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&controls);
    win::RegisterDialogClass(L"" KIV_MAIN_WINDOW_CLASS);
}

ProcessInfo DescribeProcess(bool socketsReady)
{
    ProcessInfo process{.g_fSocketsReady = socketsReady};
    process.commandLine = ParseCommandLine(win::ProgramArguments());
    process.g_osVersion.dwOSVersionInfoSize = sizeof process.g_osVersion;
    GetVersionExW(&process.g_osVersion);
    process.g_szExeFolder = win::ProgramFile().parent_path();
    process.documentsFolder = win::DocumentsFolder().value_or("C:\\");
    process.g_szDataFolder = win::IsUserAdmin() ? process.g_szExeFolder : process.documentsFolder;
    return process;
}

} // namespace

int CKivApp::InitInstance()
{
    UseSystemCodePage();
    RegisterWindowClasses();
    const win::GdiPlus gdiPlus;
    CSplashWnd splash;
    splash.ShowSplashScreen(IDR_SPLASH);
    const Sockets sockets;
    const win::Ole ole;

    KivRunLibrary hardware;
    hardware.KivInit();

    // The state is too large for the stack.
    const auto mainWindow = std::make_unique<CKivDlg>(DescribeProcess(sockets.Ready()), hardware, splash);
    if (!mainWindow->Prepare())
    {
        hardware.KivShutdown();
        return EXIT_FAILURE;
    }
    // A window that could not be made, or that went without being closed, is a failure and not a normal end.
    if (mainWindow->DoModal() == -1)
    {
        hardware.KivShutdown();
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace kiv
