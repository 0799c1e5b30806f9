// The main window's start-up: first the state, then the window.

#include "acquisition/core/device_detection.h"
#include "acquisition/stack_up.h"
#include "app/kiv_dlg.h"
#include "app/resource_ids.h"
#include "base/file.h"
#include "display/core/skin_layout.h"
#include "instrument/file_key.h"
#include "instrument/layout.h"
#include "instrument/model_setup.h"
#include "instrument/wo_sys.h"
#include "win/system.h"

#include <thread>

namespace kiv
{
namespace
{

// Windows XP finds a private copy of GDI+ before its own, which is the better one there.
void SetAsidePrivateGdiPlus(const std::filesystem::path& folder)
{
    const auto aside = folder / "gdiplus.bak";
    DeleteFileW(aside.c_str());
    MoveFileW((folder / "gdiplus.dll").c_str(), aside.c_str());
}

// The bridge program may run with fewer rights than this one.
void AcceptCopyDataFromAnyone(HWND window)
{
    const win::Library user32("user32.dll");
    if (const auto allow = user32.Find<decltype(&ChangeWindowMessageFilterEx)>("ChangeWindowMessageFilterEx"))
        allow(window, WM_COPYDATA, MSGFLT_ALLOW, nullptr);
}

} // namespace

bool CKivDlg::Prepare()
{
    AdoptProcessInfo();
    FindUnits();
    LoadSettings();
    AnnounceDemoMode();
    if (!CreateResources())
    {
        m_splash.HideSplashScreen();
        m_shell.ShowMessage("Resource not enough.", BoxStyle::Error, "Error");
        return false;
    }
    m_panel.OnTriggerItem(TriggerItem::None);
    return true;
}

void CKivDlg::AdoptProcessInfo()
{
    FileState& files = m_instrument.files;
    files.documentsFolder = m_process.documentsFolder;
    files.g_szDataFolder = m_process.g_szDataFolder;
    files.g_szExeFolder = m_process.g_szExeFolder;
    files.m_strQuickSaveDir = m_process.g_szDataFolder / "QuickSave";

    m_instrument.remote.m_fVisa = m_process.commandLine.visa;
    m_instrument.devices.m_iVerExe = win::FileVersion(win::ProgramFile());
    m_instrument.devices.m_iVerLib = win::FileVersion(m_process.g_szExeFolder / "KIVRUN.DLL");
    woSys::ConnectThreadLanguage([](Language language) { win::ApplyThreadLanguage(static_cast<LANGID>(language)); });
    woSys::LoadLanguage(m_process.documentsFolder, GetSystemDefaultLangID());
}

void CKivDlg::FindUnits()
{
    DetectDevices(m_instrument, m_hardware, m_process.commandLine.stackIds, [this](StackOrder& order) {
        m_splash.HideSplashScreen();
        return StackUp(order).DoModal() == IDOK;
    });
}

void CKivDlg::LoadSettings()
{
    // What saves that were killed left behind; the settings' before they are read. Another copy of the program may be
    // saving into the same folders.
    SetProcessCheck(win::IsProcessRunning);
    RemoveStaleReplacements(SettingsFolder(m_process.documentsFolder), FolderDepth::WithSubfolders);
    for (const std::filesystem::path& folder : {m_process.g_szDataFolder, m_instrument.files.m_strQuickSaveDir})
        RemoveStaleReplacements(folder, FolderDepth::Folder);
    m_settings.LoadDeviceSettings();
    m_settings.LoadEnvironment();
    InitLayout(m_instrument.layout, GetSystemMetrics(SM_CXSCREEN), GetDeviceCaps(win::ClientDc(nullptr), LOGPIXELSY));
    OfferRecordLengths(m_instrument);
}

void CKivDlg::AnnounceDemoMode()
{
    constexpr std::chrono::seconds kSplashTime{2};
    if (!m_instrument.devices.m_fDemo || m_process.commandLine.visa)
        return;
    std::this_thread::sleep_for(kSplashTime);
    m_splash.HideSplashScreen();
    m_shell.ShowMessage(woSys::LoadText(TextId::EnterDemoMode), BoxStyle::Topmost);
}

bool CKivDlg::CreateResources()
{
    m_analysis.measurements.Configure();
    return PrepareFirstFrame(m_instrument) && m_screen.CreateResources();
}

void CKivDlg::OnInitDialog()
{
    m_shell.Attach(*this);
    if (m_process.commandLine.visa && m_instrument.devices.m_fDemo)
        m_shell.PostClose();
    m_wheelSetting.emplace();
    m_inputWatch.emplace([this] { ++m_instrument.run.m_lUserPresses; });
    AdaptToWindowsVersion();
    SetUpFrame();

    m_acquisition.SetUpInputs();
    if (m_instrument.KvTrig.mode == TriggerMode::Single)
        m_instrument.run.m_iSinglePhase = SinglePhase::LastFrame;
    AvoidStartInRollMode();
    LoadCommandLineSetup();
    m_panel.BuildPanelPage();
    m_web.OnInitDialog();

    CentreOn();
    m_splash.HideSplashScreen();
    Show();
    SetForegroundWindow(*this);
    m_shell.Post(UM_START_ACQUISITION);
    m_shell.StartTimer(TIMER_HINT, kHintPeriodMs);
    m_hardware.KivSetting(SettingCode::MainWindow, win::Param(Hwnd()), nullptr);
    OfferFirstCalibration();
}

void CKivDlg::LoadCommandLineSetup()
{
    const std::filesystem::path& file = m_process.commandLine.setupFile;
    if (!file.empty() && PathExists(file))
        m_files.setups.ImportSetupFile(file, SetupScope::Current, true);
}

void CKivDlg::AdaptToWindowsVersion()
{
    const OSVERSIONINFOW& version = m_process.g_osVersion;
    if (MAKEWORD(version.dwMinorVersion, version.dwMajorVersion) == _WIN32_WINNT_WINXP)
        SetAsidePrivateGdiPlus(m_process.g_szDataFolder);
    AcceptCopyDataFromAnyone(*this);
}

void CKivDlg::SetUpFrame()
{
    Send(WM_SETICON, ICON_BIG, m_hIcon);
    Send(WM_SETICON, ICON_SMALL, m_hIcon);
    SetText(woSys::LoadText(TextId::WindowTitle));

    const HMENU systemMenu = GetSystemMenu(*this, FALSE);
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, kAboutCommand, win::ToWide(woSys::LoadText(TextId::AboutMenuItem)).c_str());

    // The edit that receives the keys keeps the focus out of sight.
    Item(IDC_KEY_EDIT).Move({-200, 0, 0, 10});
    m_pointer.AttachKeyEdit();

    m_screen.FitWindow(*this);
}

void CKivDlg::AvoidStartInRollMode()
{
    constexpr std::int64_t kBeyondEveryRollRange = 50'000'000;
    TimeBase& timeBase = m_instrument.timeBase;
    if (m_instrument.roll.fAutoRoll && timeBase.IsRollTimeDiv(timeBase.i64TimeDiv))
        timeBase.i64TimeDiv = kBeyondEveryRollRange;
}

void CKivDlg::OfferFirstCalibration()
{
    const Devices& devices = m_instrument.devices;
    if (m_instrument.calibration.m_fCalibrated || devices.m_fDemo || devices.IsOnBoardCal())
        return;
    const BoxAnswer answer = m_shell.ShowMessage("You first used KIV in this PC. Please DO CALIBRATION first.",
                                                 BoxStyle::OkCancel, kProgramName);
    if (answer == BoxAnswer::Ok)
        m_shell.Post(UM_START_CALIBRATION);
}

} // namespace kiv
