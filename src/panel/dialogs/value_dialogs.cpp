#include "panel/dialogs/value_dialogs.h"

#include "base/encoding.h"
#include "base/parse.h"
#include "panel/core/dialogs/setting_ranges.h"

namespace kiv
{
namespace
{

constexpr int kMicrovoltsPerMillivolt = 1000;
constexpr int kMostMillivoltsPerAmpere = 1'000'000;

} // namespace

Offset::Offset(Instrument& instrument)
    : ScaledValueDialog(IDD_OFFSET, kMicrovoltUnits, {.edit = IDC_OFFSET, .spin = IDC_OFFSET_SPIN}),
      m_channels(instrument.channels), m_channel(instrument.channels.iCurCh),
      m_range(OffsetRange(instrument, m_channel))
{
}

void Offset::OnInitDialog()
{
    ScaledValueDialog::OnInitDialog();
    ShowValueInBestUnit(m_range.Fit(-m_range.step * m_channels.iuvVofs[m_channel]));
}

// A step is a thousandth of a division.
void Offset::OnSpin(int steps)
{
    const std::int64_t step = m_range.step * m_channels.imvVoltDiv[m_channel];
    ShowValueInBestUnit(m_range.Fit(m_range.Fit(ReadValue()) + (steps < 0 ? -step : step)));
}

void Offset::OnOK()
{
    m_channels.iuvVofs[m_channel] = static_cast<std::int32_t>(-m_range.Fit(ReadValue()) / m_range.step);
    EndDialog(IDOK);
}

void VoltageProbe::OnInitDialog()
{
    Item(IDC_PROBE_FACTOR).SetText(std::to_string(m_factor));
}

void VoltageProbe::OnOK()
{
    const std::int64_t factor = ParseInt(Item(IDC_PROBE_FACTOR).Text()).value_or(0);
    if (factor < 1 || factor > kMaxProbeFactor)
    {
        ShowMessage("Input 1 ~ 10000", "Error", MB_ICONERROR);
        return;
    }
    m_factor = static_cast<std::int32_t>(factor);
    EndDialog(IDOK);
}

void CurrentProbe::OnInitDialog()
{
    Item(IDC_VALUE).SetText(std::to_string(m_microvoltsPerAmpere / kMicrovoltsPerMillivolt));
}

void CurrentProbe::OnOK()
{
    const int millivolts = LeadingInt(Item(IDC_VALUE).Text());
    if (millivolts < 1 || millivolts > kMostMillivoltsPerAmpere)
    {
        ShowMessage("Max. is 1000000 and Min. is 1.", kProgramName, MB_ICONERROR);
        return;
    }
    m_microvoltsPerAmpere = millivolts * kMicrovoltsPerMillivolt;
    EndDialog(IDOK);
}

void LabelName::OnOK()
{
    const std::string label = Item(IDC_VALUE).Text();
    if (ToAnsi(label).size() >= sizeof(StoredLabel))
    {
        ShowMessage("Label Name is too long. (Max.=31)");
        return;
    }
    m_label = label;
    EndDialog(IDOK);
}

CSetFreq::CSetFreq(std::int32_t& hertz)
    : ScaledValueDialog(IDD_SET_FREQ, kHertzUnits, {.edit = IDC_FREQUENCY, .unit = IDC_FREQUENCY_UNIT}), m_hertz(hertz)
{
}

void CSetFreq::OnInitDialog()
{
    constexpr int kDecimals = 3;
    ChooseUnitFor(m_hertz);
    Edit().SetText(FormatEngNumber(Field(), m_hertz, kDecimals));
}

void CSetFreq::OnOK()
{
    m_hertz = ParseEngNumber(Field(), Edit().Text());
    EndDialog(IDOK);
}

CSetVolt::CSetVolt(std::int32_t& millivolts)
    : ScaledValueDialog(IDD_SET_VOLT, kMillivoltUnits, {.edit = IDC_VOLTAGE, .unit = IDC_VOLTAGE_UNIT}),
      m_millivolts(millivolts)
{
}

void CSetVolt::OnInitDialog()
{
    if (m_millivolts != 0) // zero stays in volts
        ChooseUnitFor(m_millivolts);
    ShowValue(m_millivolts);
}

void CSetVolt::OnOK()
{
    m_millivolts = ParseEngNumber(Field(), Edit().Text());
    EndDialog(IDOK);
}

void MsgInfo::OnOK()
{
    m_showAgain = !Item<win::Button>(IDC_NEVER_AGAIN).IsChecked();
    EndDialog(IDOK);
}

} // namespace kiv
