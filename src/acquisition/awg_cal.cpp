#include "acquisition/awg_cal.h"

#include "acquisition/dialog_ids.h"
#include "base/parse.h"
#include "hwapi/hardware_calls.h"

namespace kiv
{
namespace
{

void SendMethod(HardwareLibrary& hardware, std::int32_t method)
{
    GeneratorCommand command{.method = method};
    hardware.KivSetting(SettingCode::GeneratorMethod, 0, &command);
}

} // namespace

AwgCal::AwgCal(HardwareLibrary& hardware) : Dialog(IDD_AWG_CAL), m_hardware(hardware) {}

void AwgCal::Open(win::WindowRef owner)
{
    SendMethod(m_hardware, GeneratorCommand::kEnterCalibration);
    Destroy();
    if (!Create(owner))
        return;
    CentreOn(owner);
    Show();
}

void AwgCal::OnOK()
{
    const int nanoseconds = LeadingInt(Item(IDC_AWG_NANOSECONDS).Text());
    m_hardware.KivSetting(SettingCode::GeneratorCalibration, 0, InPlaceOfData(nanoseconds));
    EndDialog(IDOK);
}

void AwgCal::OnCancel()
{
    SendMethod(m_hardware, GeneratorCommand::kLeaveCalibration);
    EndDialog(IDCANCEL);
}

} // namespace kiv
