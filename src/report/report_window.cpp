#include "report/report_window.h"

#include "base/encoding.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "report/report_ids.h"

#include <utility>

namespace kiv
{
namespace
{

constexpr UINT_PTR TIMER_REPORT_CLEAR = 0x20131014;
constexpr int kClearDelayMs = 1000;
constexpr Size kSmallestWindow{260, 170};

/// The kinds of WM_COPYDATA. Any process can send them to a top-level window, so none carries data that is read:
/// the result itself is fetched from the bridge.
enum CopyDataKind : ULONG_PTR
{
    kHideList,
    kDecodeResult,
};

} // namespace

Report::Report(Instrument& instrument, Shell& shell, DecodeBridge& bridge, const Measurements& measurements)
    : Dialog(IDD_REPORT), m_instrument(instrument), m_shell(shell), m_bridge(bridge), m_listPage(shell),
      m_measurementPage(measurements, shell)
{
    m_bridge.SetReportListener([this] { SendDecodeResult(); });
}

Report::~Report()
{
    m_bridge.SetReportListener({});
}

void Report::OnShowReportWnd(win::WindowRef mainWindow)
{
    if (!m_instrument.decode.m_fDecodeOn)
    {
        if (Exists())
            Show(false);
        return;
    }
    if (!Exists())
    {
        // Without an owner, so that it can lie behind the main window.
        if (!Create({}))
            return;
        const Rect& grid = m_instrument.layout.m_rcWaveFull;
        MoveTo(mainWindow.ToScreen({grid.left, grid.bottom}));
        KeepOnScreen();
    }
    TakeDecodeResult();
    Show();
}

void Report::OnInitDialog()
{
    m_tabs = Item<win::TabControl>(IDC_REPORT_TABS);
    m_decodeTitle = "Bus decode";
    m_tabs.Add(m_decodeTitle);
    m_tabs.Add("Measurement");
    m_tabMargins = {ClientRect().right - m_tabs.Bounds().right, ClientRect().bottom - m_tabs.Bounds().bottom};

    m_listPage.Create(*this);
    m_measurementPage.Create(*this);
    SetWindowPos(m_tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    LayoutChildren();
    OnTabSelChange();
    m_target = Hwnd();
}

void Report::OnSize(Size)
{
    if (m_tabs.Exists())
        LayoutChildren();
}

void Report::LayoutChildren()
{
    Rect tabs = m_tabs.Bounds();
    tabs.right = ClientRect().right - m_tabMargins.cx;
    tabs.bottom = ClientRect().bottom - m_tabMargins.cy;
    m_tabs.Move(tabs);
    m_listPage.Move(m_tabs.PageArea());
    m_measurementPage.Move(m_tabs.PageArea());
    Invalidate();
}

win::Reply Report::OnNotify(NMHDR& notification)
{
    if (notification.hwndFrom != m_tabs || notification.code != TCN_SELCHANGE)
        return {};
    OnTabSelChange();
    return 0;
}

void Report::OnTabSelChange()
{
    m_listPage.Show(m_tabs.Selection() == kDecodeTab);
    m_measurementPage.Show(m_tabs.Selection() == kMeasurementTab);
}

win::Reply Report::OnMessage(const win::Message& message)
{
    if (message.id == WM_COPYDATA)
        return OnCopyData(message.Data<const COPYDATASTRUCT>());
    if (message.id == WM_GETMINMAXINFO)
    {
        message.Data<MINMAXINFO>().ptMinTrackSize = {kSmallestWindow.cx, kSmallestWindow.cy};
        return 0;
    }
    return Dialog::OnMessage(message);
}

// The decoding thread waits for the window, and so cannot run ahead of it.
void Report::SendDecodeResult() const
{
    const COPYDATASTRUCT data{kDecodeResult, 0, nullptr};
    if (const win::WindowRef target = m_target.load(); target.Exists())
        target.Send(WM_COPYDATA, 0, &data);
}

bool Report::OnCopyData(const COPYDATASTRUCT& data)
{
    if (!m_tabs.Exists())
        return false;
    if (data.dwData == kHideList)
        m_listPage.Show(false);
    else if (data.dwData == kDecodeResult)
        TakeDecodeResult();
    return data.dwData == kHideList;
}

void Report::TakeDecodeResult()
{
    const std::shared_ptr<const DecodedFrame> frame = m_bridge.Latest();
    if (!frame || m_tabs.Selection() != kDecodeTab)
        return;
    if (const std::string title = FromAnsi(frame->busName); !title.empty() && title != m_decodeTitle)
    {
        m_decodeTitle = title;
        m_tabs.SetTitle(kDecodeTab, title);
    }
    const bool hasText = m_listPage.Update(frame);
    if (std::exchange(m_hasDecodeText, hasText) && !hasText)
        StartTimer(TIMER_REPORT_CLEAR, kClearDelayMs);
}

void Report::OnTimer(UINT_PTR id)
{
    if (id != TIMER_REPORT_CLEAR)
        return;
    m_listPage.Clear();
    StopTimer(TIMER_REPORT_CLEAR);
}

bool Report::OnCommand(int id, int)
{
    const bool isDecodeTab = m_tabs.Selection() == kDecodeTab;
    if (id == ID_REPORT_COPY)
        isDecodeTab ? m_listPage.CopyToClipboard() : m_measurementPage.CopyToClipboard();
    else if (id == ID_REPORT_SAVE)
        isDecodeTab ? m_listPage.SaveCsv() : m_measurementPage.SaveCsv();
    return id == ID_REPORT_COPY || id == ID_REPORT_SAVE;
}

bool Report::OnClose()
{
    m_instrument.decode.m_fDecodeOn = false;
    m_shell.Send(UM_SET_MODE, kShownPage, true);
    Show(false);
    return true;
}

} // namespace kiv
