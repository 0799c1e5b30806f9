#include "app/panel_wiring.h"

#include "app/core/hints.h"
#include "app/kiv_dlg.h"
#include "app/resource_ids.h"
#include "display/skin.h"
#include "instrument/wo_sys.h"
#include "panel/panel_files.h"
#include "widgets/trig_sel.h"

namespace kiv
{

PanelWiring::PanelWiring(CKivDlg& main)
    : Panel(main.m_instrument, main.m_shell, main.m_hardware, {*this, *this, *this, *this, *this, *this}), m_main(main)
{
    Routes& routes = main.m_routes;
    routes.OnMessage(WM_COMMAND, [this](const win::Message& message) { return OnWindowCommand(message); });
    routes.OnMessage(UM_SET_MODE, [this](const win::Message& message) { OnSetMode(message); });
    routes.OnMessage(WM_VSCROLL,
                     [this](const win::Message& message) { EventCount().OnVScroll(LOWORD(message.wParam)); });
}

EventCountBar PanelWiring::EventCount() const
{
    return {Context(), m_main.Item<win::ScrollBar>(IDC_EVENT_COUNT)};
}

win::Reply PanelWiring::OnWindowCommand(const win::Message& message)
{
    const bool isFromControl = message.lParam != 0;
    if (isFromControl)
        return {};
    // The keys go to the hidden edit, whatever had them before.
    if (GetActiveWindow() == m_main.Hwnd())
        m_main.Item(IDC_KEY_EDIT).Focus();
    OnCommand(static_cast<Command>(LOWORD(message.wParam)), HIWORD(message.wParam));
    return {};
}

void PanelWiring::OnSetMode(const win::Message& message)
{
    const auto page = static_cast<std::int32_t>(message.wParam);
    if (page == kShownPage)
        BuildPanelPage();
    else
        BuildPanelPage(static_cast<PanelPage>(page));
    if (message.lParam != 0)
        m_main.m_shell.Repaint();
}

// ---- PanelWindow ----

std::optional<int> PanelWiring::Pick(const TrigSelParams& list)
{
    TrigSelParams onScreen = list;
    onScreen.anchor = m_main.ToScreen(list.anchor);
    SetCursor(LoadPointer(PointerShape::Hand));
    return TrigSel(std::move(onScreen), m_main.m_screen.Fonts().panel).Run(m_main);
}

std::optional<std::filesystem::path> PanelWiring::AskFile(PanelFile file)
{
    return AskPanelFile(m_main, file, m_main.m_instrument.files.m_strQuickSaveDir);
}

void PanelWiring::ShowEventCountBar()
{
    EventCount().Show();
}

void PanelWiring::OnLanguageChanged()
{
    m_main.SetText(woSys::LoadText(TextId::WindowTitle));
    // The next rotation shows a hint in the new language.
    if (ClearHint(m_main.m_instrument))
        m_main.m_shell.Invalidate(m_main.m_instrument.hitAreas.infoText);
}

void PanelWiring::Minimize()
{
    Context().EndPress();
    ShowWindow(m_main, SW_MINIMIZE);
}

void PanelWiring::ReleasePointer()
{
    ReleaseCapture();
}

// ---- PanelCapture ----

void PanelWiring::ArmCapture()
{
    m_main.m_acquisition.ArmCapture();
}

void PanelWiring::SetRelay(int unit, Relay relay, int value)
{
    m_main.m_acquisition.SetRelay(unit, relay, value);
}

void PanelWiring::RequestCaptureStop()
{
    m_main.m_acquisition.RequestCaptureStop();
}

bool PanelWiring::IsCaptureThreadAlive() const
{
    return m_main.m_acquisition.IsCaptureThreadAlive();
}

// ---- PanelAnalysis ----

void PanelWiring::UpdateMeasurements()
{
    m_main.m_analysis.measurements.UpdateMeasurements();
}

void PanelWiring::ResetStatistics()
{
    m_main.m_analysis.measurements.ResetStatistics();
}

void PanelWiring::ToggleVoltmeter()
{
    m_main.m_analysis.ToggleVoltmeter();
}

void PanelWiring::UpdateReportWindow()
{
    m_main.m_bus.UpdateReportWindow();
}

void PanelWiring::ShowAreaMeasurement()
{
    m_main.m_analysis.ShowAreaMeasurement();
}

} // namespace kiv
