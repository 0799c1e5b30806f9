#include "panel/dialogs/pd_info.h"

#include "panel/core/dialogs/product_info.h"
#include "panel/dialogs/settings_ids.h"

namespace kiv
{

PdInfo::PdInfo(const PanelContext& panel) : Dialog(IDD_PD_INFO), m_panel(panel) {}

void PdInfo::OnInitDialog()
{
    const ProductInfo info = DescribeProduct(m_panel.instrument, m_panel.hardware);
    Item(IDC_MODEL).SetText(info.model);
    Item(IDC_SERIAL_NUMBER).SetText(info.serialNumber);
    Item(IDC_RECORD_LENGTH).SetText(info.recordLength);
    Item(IDC_USB_SPEED).SetText(info.usbSpeed);
    Item(IDC_HARDWARE_VERSION).SetText(info.hardwareVersion);
    Item(IDC_FIRMWARE_VERSION).SetText(info.firmwareVersion);
    Item(IDC_SOFTWARE_VERSION).SetText(info.softwareVersion);
    Item(IDC_LIBRARY_VERSION).SetText(info.libraryVersion);
    Item(IDC_CALIBRATION_TIME).SetText(info.calibrationTime);
}

win::Reply PdInfo::OnMessage(const win::Message& message)
{
    if (message.id == WM_CTLCOLORSTATIC)
        return OnCtlColor(reinterpret_cast<HDC>(message.wParam), reinterpret_cast<HWND>(message.lParam));
    if (message.id == WM_LBUTTONDOWN)
        OnLButtonDown();
    return Dialog::OnMessage(message);
}

win::Reply PdInfo::OnCtlColor(win::Dc dc, win::WindowRef control)
{
    if (control.Id() < IDC_MODEL || control.Id() > IDC_USB_SPEED)
        return {};
    dc.UseTextColour(Rgb(0, 0, 255));
    return win::Param(GetStockObject(WHITE_BRUSH));
}

// For service staff: enough clicks on the background measure the real transfer rate.
void PdInfo::OnLButtonDown()
{
    constexpr int kClicksToMeasure = 22;
    if (++m_clicks < kClicksToMeasure)
        return;
    if (const std::string throughput = MeasureThroughput(m_panel.hardware); !throughput.empty())
        Item(IDC_USB_SPEED).SetText(throughput);
}

} // namespace kiv
