// The main window. It owns the instrument's state and one object per subsystem, and routes messages to them.
// Each subsystem is tied to the others in its own *_wiring file.
#pragma once

#include "app/acquisition_wiring.h"
#include "app/analysis_wiring.h"
#include "app/bus_wiring.h"
#include "app/core/command_line.h"
#include "app/display_wiring.h"
#include "app/files_wiring.h"
#include "app/panel_wiring.h"
#include "app/pointer_wiring.h"
#include "app/printing_wiring.h"
#include "app/progress_bar.h"
#include "app/remote_wiring.h"
#include "app/report_window_wiring.h"
#include "app/routes.h"
#include "app/splash_wnd.h"
#include "app/web_wiring.h"
#include "app/wheel_setting.h"
#include "app/window_shell.h"
#include "files/core/log_map_file.h"
#include "hwapi/hardware_library.h"
#include "instrument/instrument.h"
#include "instrument/settings.h"
#include "win/dialog.h"
#include "win/input_watch.h"

#include <random>

namespace kiv
{

/// What start-up has found out about the process.
struct ProcessInfo
{
    CommandLine commandLine;
    std::filesystem::path documentsFolder;
    std::filesystem::path g_szDataFolder;
    std::filesystem::path g_szExeFolder;
    OSVERSIONINFOW g_osVersion{};
    bool g_fSocketsReady = true;
};

class CKivDlg : public win::Dialog
{
public:
    CKivDlg(ProcessInfo process, HardwareLibrary& hardware, CSplashWnd& splash);

    /// Finds the units, loads the settings and creates the resources. False, after a message, when memory is short.
    [[nodiscard]] bool Prepare();

    // Open to the wiring files. Constructors only keep references, since the state is not loaded until Prepare.
    const ProcessInfo m_process;
    HardwareLibrary& m_hardware;
    Instrument m_instrument;
    WindowShell m_shell;
    Routes m_routes;
    SettingsStore m_settings{m_instrument, m_hardware, m_shell};
    LogMapFile m_LogMap;
    BusWiring m_bus{*this};
    AnalysisWiring m_analysis{*this};
    ReportWindowWiring m_reportWindow{*this};
    DisplayWiring m_screen{*this};
    AcquisitionWiring m_acquisition{*this};
    PanelWiring m_panel{*this};
    PointerWiring m_pointer{*this};
    FilesWiring m_files{*this};
    RemoteWiring m_remote{*this};
    WebWiring m_web{*this};
    PrintingWiring m_printing{*this};

private:
    // Start-up (kiv_dlg_start.cpp)
    void AdoptProcessInfo();
    void FindUnits();
    void LoadSettings();
    void AnnounceDemoMode();
    bool CreateResources();
    void OnInitDialog() override;
    void SetUpFrame();
    void AdaptToWindowsVersion();
    void LoadCommandLineSetup();
    void AvoidStartInRollMode();
    void OfferFirstCalibration();

    // Running and closing (kiv_dlg.cpp)
    void RouteOwnMessages();
    win::Reply OnMessage(const win::Message& message) override;
    win::Reply OnSysCommand(const win::Message& message);
    void RepaintGrid();
    void CommitMeasureText();
    void OnOK() override {}
    void OnCancel() override {}
    bool OnClose() override;
    bool StopWorkers();
    void OnDestroy() override;

    static constexpr UINT kAboutCommand = 16;

    CSplashWnd& m_splash;
    HICON m_hIcon;
    ProgressBar m_progress{m_instrument, m_instrument.run.progressShown, *this};
    std::optional<OneLinePerNotch> m_wheelSetting;
    std::optional<win::InputWatch> m_inputWatch; // lets a stopped capture loop repaint what the user changed
    std::minstd_rand m_hintChoice{GetTickCount()};
    bool m_hasShutDown = false;
};

} // namespace kiv
