#include "app/kiv_dlg.h"

#include "app/core/hints.h"
#include "app/resource_ids.h"
#include "instrument/wo_sys.h"
#include "win/modal.h"
#include "win/system.h"

namespace kiv
{
namespace
{

constexpr auto kCloseRetryTimer = static_cast<TimerId>(TIMER_HINT + 1);
constexpr int kCloseRetryMs = 20;

class CAboutDlg : public win::Dialog
{
public:
    CAboutDlg() : Dialog(IDD_ABOUT) {}
};

} // namespace

CKivDlg::CKivDlg(ProcessInfo process, HardwareLibrary& hardware, CSplashWnd& splash)
    : Dialog(IDD_MAIN), m_process(std::move(process)), m_hardware(hardware), m_splash(splash),
      m_hIcon(LoadIconW(win::ProgramInstance(), MAKEINTRESOURCEW(IDI_PROGRAM)))
{
    RouteOwnMessages();
}

void CKivDlg::RouteOwnMessages()
{
    m_routes.OnMessage(WM_SYSCOMMAND, [this](const win::Message& message) { return OnSysCommand(message); });
    m_routes.OnMessage(WM_QUERYDRAGICON, [this] { return win::Param(m_hIcon); });
    m_routes.OnMessage(WindowShell::kSetTimerMessage,
                       [this](const win::Message& message) { m_shell.OnSetTimer(message.wParam, message.lParam); });
    m_routes.OnMessage(UM_REPAINT, [this] { m_shell.Repaint(); });
    m_routes.OnMessage(UM_COMMIT_MEASURE_TEXT, [this] { CommitMeasureText(); });
    m_routes.OnMessage(UM_PRESS_RUN_STOP, [this] { m_shell.PostCommand(Command::RunStop, kNotifyLeftClick); });
    m_routes.OnMessage(UM_REVIEW_FILE, [this] { m_files.review.OnReviewFile(); });
    m_routes.OnMessage(UM_PROGRESS, [this](const win::Message& message) {
        return m_progress.OnProgress(static_cast<ProgressOp>(message.wParam), message.lParam);
    });

    m_routes.OnTimer(TIMER_PROGRESS_STEP, [this] { m_progress.Step(); });
    m_routes.OnTimer(TIMER_REPAINT, [this] { RepaintGrid(); });
    m_routes.OnTimer(TIMER_ROLL_REPAINT, [this] {
        // The whole scope area, since the logger's mark blinks outside the grid.
        if (m_instrument.roll.m_fRollNewData.exchange(false))
            m_shell.Invalidate(m_instrument.layout.m_rcScope);
    });
    m_routes.OnTimer(TIMER_HINT, [this] {
        RotateHint(m_instrument, m_hintChoice());
        m_shell.Invalidate(m_instrument.hitAreas.infoText);
    });
    m_routes.OnTimer(kCloseRetryTimer, [this] { OnClose(); });
}

win::Reply CKivDlg::OnMessage(const win::Message& message)
{
    if (const win::Reply reply = m_routes.Dispatch(message))
        return reply;
    return Dialog::OnMessage(message);
}

win::Reply CKivDlg::OnSysCommand(const win::Message& message)
{
    constexpr WPARAM kCommandBits = 0xFFF0; // the rest is the system's own
    if ((message.wParam & kCommandBits) != kAboutCommand)
        return {};
    CAboutDlg().DoModal(*this);
    return 0;
}

void CKivDlg::RepaintGrid()
{
    m_shell.Invalidate(m_instrument.layout.m_rcWave);
    m_shell.UpdateNow();
}

void CKivDlg::CommitMeasureText()
{
    m_instrument.measure.CommitTexts();
    if (m_instrument.panel.iFlowFunc == PanelPage::Measure)
        m_shell.Send(UM_SET_MODE, kShownPage, TRUE);
    m_shell.Invalidate(m_instrument.layout.m_rcScope);
}

// A worker may be waiting for this thread to answer a message, so closing never blocks: it tries again on a timer.
// A dialog or box open on this thread gets here through its own message loop, and would still use the unit and the
// settings when it ends; so they are answered first, the innermost first, and the unit is shut down after the last.
bool CKivDlg::OnClose()
{
    if (m_hasShutDown)
        return true;
    SetCapture(*this);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const bool dialogOpen = win::AnswerModalAbove(*this);
    if (dialogOpen || !StopWorkers())
    {
        if (!dialogOpen)
            m_shell.DismissWorkerDialogs(); // a worker that waits for the user would never end
        StartTimer(kCloseRetryTimer, kCloseRetryMs);
        return true;
    }
    StopTimer(kCloseRetryTimer);
    ReleaseCapture();
    m_hasShutDown = true;
    m_hardware.KivShutdown();
    EndDialog(IDCANCEL);
    return true;
}

// Asks every worker thread to end; true once all have.
bool CKivDlg::StopWorkers()
{
    const bool captureEnded = m_acquisition.StopWorkers();
    return captureEnded && !m_printing.IsBusy() && !m_shell.AnyNoticeOpen();
}

void CKivDlg::OnDestroy()
{
    m_web.OnDestroy(); // a viewer puts its own settings back before they are saved
    m_progress.Close();
    m_remote.OnDestroy();
    m_acquisition.OnDestroy();
    m_settings.SaveDeviceSettings();
    m_settings.SaveEnvironment();
    if (!woSys::SaveLanguage(m_process.documentsFolder))
        win::WindowRef().ShowMessage(woSys::kSaveLanguageError, "Error", MB_ICONERROR);
    m_wheelSetting.reset();
    m_inputWatch.reset();
    m_shell.Detach();
}

} // namespace kiv
