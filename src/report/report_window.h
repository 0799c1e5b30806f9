// The floating Report window: the decoded packets on one tab, the measurement statistics on the other.
#pragma once

#include "analysis/statistics_page.h"
#include "bus/core/decode_bridge.h"
#include "report/report_list.h"
#include "win/dialog.h"

#include <atomic>

namespace kiv
{

class Report : public win::Dialog
{
public:
    /// There is no window until it is first shown. From now on the bridge's results come here.
    Report(Instrument& instrument, Shell& shell, DecodeBridge& bridge, const Measurements& measurements);
    ~Report() override;

    /// UM_SHOW_REPORT: shows the window, with the latest result, while the report flag is set, and hides it while
    /// the flag is clear. Closing only hides it, so it keeps its place, size and rows.
    void OnShowReportWnd(win::WindowRef mainWindow);

private:
    enum Tab
    {
        kDecodeTab,
        kMeasurementTab,
    };

    void OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    bool OnClose() override;
    bool OnCommand(int id, int notification) override;
    win::Reply OnNotify(NMHDR& notification) override;
    void OnSize(Size client) override;
    void OnTimer(UINT_PTR id) override;
    win::Reply OnMessage(const win::Message& message) override;

    void SendDecodeResult() const;
    bool OnCopyData(const COPYDATASTRUCT& data);
    void TakeDecodeResult();
    void OnTabSelChange();
    void LayoutChildren();

    Instrument& m_instrument;
    Shell& m_shell;
    DecodeBridge& m_bridge;
    cRptList m_listPage;
    cRptMeas m_measurementPage;
    win::TabControl m_tabs;
    std::atomic<HWND> m_target = nullptr; ///< the window, for the decoding thread
    std::string m_decodeTitle;
    Size m_tabMargins; ///< to the right and bottom edges
    bool m_hasDecodeText = false;
};

} // namespace kiv
