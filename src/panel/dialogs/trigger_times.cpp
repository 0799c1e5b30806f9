#include "panel/dialogs/trigger_times.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "hwapi/hardware_calls.h"
#include "instrument/sample_rate.h"
#include "instrument/view_geometry.h"
#include "instrument/wo_sys.h"
#include "panel/core/dialogs/setting_ranges.h"

namespace kiv
{
namespace
{

constexpr std::array kComparisons{TimeComparison::Less, TimeComparison::Greater, TimeComparison::Equal,
                                  TimeComparison::NotEqual};

void SendAndRepaint(const PanelContext& panel)
{
    SendTrigger(panel.hardware, panel.instrument.KvTrig);
    panel.Repaint();
}

void Append(win::WindowRef label, const std::string& text)
{
    label.SetText(label.Text() + text);
}

} // namespace

// ---- Delay ----

DelayTrig::DelayTrig(const PanelContext& panel)
    : ScaledValueDialog(IDD_DELAY_TRIG, kPicosecondUnits, {}), m_panel(panel), m_range(DelayRange(panel.instrument))
{
}

void DelayTrig::OnInitDialog()
{
    ScaledValueDialog::OnInitDialog();
    const TriggerRecord& trigger = m_panel.instrument.KvTrig;
    Item<win::Button>(IDC_ENABLE_DELAY).Check(trigger.IsDelayed());
    EnableValue(trigger.IsDelayed());
    DescribeRange();

    const std::int64_t delayPs = m_range.Fit(trigger.IsDelayed() ? trigger.delayPs : 0);
    ChooseUnitFor(std::max<std::int64_t>(delayPs, 0)); // what lies before the trigger is shown in nanoseconds
    ShowDelay(delayPs);
}

void DelayTrig::DescribeRange() const
{
    constexpr int kDecimals = 4;
    const Instrument& instrument = m_panel.instrument;
    const bool followsRate = !instrument.devices.IsOnBoardCal();
    Item(IDC_SAMPLE_RATE).Show(followsRate);
    Append(Item(IDC_SAMPLE_RATE), woSys::FormatFrequency(GetSampleRate(instrument, Of::View) * 1000));
    Append(Item(IDC_MAXIMUM), followsRate ? woSys::FormatTime(m_range.maximum, kDecimals) : "50 S");
}

bool DelayTrig::OnCommand(int id, int notification)
{
    if (id != IDC_ENABLE_DELAY)
        return ScaledValueDialog::OnCommand(id, notification);
    ShowDelay(IsOn() ? ParseDelay() : 0);
    EnableValue(IsOn());
    return true;
}

void DelayTrig::OnSpin(int steps)
{
    ShowDelay(ParseDelay() + steps * m_range.step);
}

std::int64_t DelayTrig::ParseDelay() const
{
    if (!m_range.Contains(ReadValue()))
        ShowDelay(ReadValue());
    return ReadValue();
}

void DelayTrig::OnOK()
{
    TriggerRecord& trigger = m_panel.instrument.KvTrig;
    trigger.SetDelayed(IsOn());
    trigger.delayPs = IsOn() ? m_range.Fit(ParseDelay()) : 0;
    SendAndRepaint(m_panel);
    EndDialog(IDOK);
}

// ---- Hold-off ----

HoldOff::HoldOff(const PanelContext& panel)
    : ScaledValueDialog(IDD_HOLD_OFF, kPicosecondUnits, {}), m_panel(panel), m_range(HoldOffRange(panel.instrument))
{
}

void HoldOff::OnInitDialog()
{
    ScaledValueDialog::OnInitDialog();
    const TriggerRecord& trigger = m_panel.instrument.KvTrig;
    Item<win::Button>(IDC_ENABLE_HOLD_OFF).Check(trigger.holdOffOn != 0);
    EnableValue(IsOn());
    ShowValueInBestUnit(m_range.Fit(trigger.holdOffTicks * m_range.step));
}

bool HoldOff::OnCommand(int id, int notification)
{
    if (id != IDC_ENABLE_HOLD_OFF)
        return ScaledValueDialog::OnCommand(id, notification);
    EnableValue(IsOn());
    return true;
}

bool HoldOff::OnPaint()
{
    m_picture.DrawScaled(win::PaintDc(*this), Item(IDC_HOLD_OFF_PICTURE).Bounds());
    return true;
}

void HoldOff::OnSpin(int steps)
{
    ShowValueInBestUnit(m_range.Fit(SaturatingAdd(ReadValue(), steps * m_range.step)));
}

void HoldOff::OnOK()
{
    const std::int64_t ticks = ReadValue() / m_range.step;
    if (IsOn() && !m_range.Contains(ticks * m_range.step))
    {
        ShowMessage("The value is over range.", kProgramName, MB_ICONERROR);
        Edit().Focus();
        Edit().SelectAll();
        return;
    }

    TriggerRecord& trigger = m_panel.instrument.KvTrig;
    trigger.holdOffOn = IsOn();
    if (IsOn())
        trigger.holdOffTicks = static_cast<std::int32_t>(ticks);
    SendAndRepaint(m_panel);
    EndDialog(IDOK);
}

// ---- Pulse width ----

PulseWidth::PulseWidth(Instrument& instrument, std::optional<TimeComparison> comparison)
    : ScaledValueDialog(IDD_PULSE_WIDTH, kPicosecondUnits, {}), m_instrument(instrument),
      m_range(PulseWidthRange(instrument)), m_comparison(comparison)
{
}

void PulseWidth::OnInitDialog()
{
    ScaledValueDialog::OnInitDialog();
    for (const TimeComparison comparison : kComparisons)
    {
        ButtonOf(comparison).Check(comparison == Comparison());
        ButtonOf(comparison).Enable(m_comparison.has_value());
    }
    const bool isShort = m_instrument.KvTrig.type == TriggerType::SetupHold;
    Item(IDC_BASE_UNIT)
        .SetText(FormatRuntime(woSys::LoadText(TextId::BaseUnit), PulseWidthBaseUnit(m_instrument) / m_range.step));
    Item(IDC_MAXIMUM).SetText(woSys::LoadText(isShort ? TextId::MaxPulseWidthIs50Us : TextId::MaxPulseWidth));
    ShowValueInBestUnit(m_range.Fit(m_instrument.KvTrig.qualifierPs));

    // With the focus on the group, its first button would check itself.
    Edit().Focus();
    Edit().SelectAll();
}

void PulseWidth::OnSpin(int steps)
{
    ShowValue(m_range.Fit(Width() + std::clamp(steps, -1, 1) * PulseWidthBaseUnit(m_instrument)));
}

void PulseWidth::OnOK()
{
    m_instrument.KvTrig.qualifierPs = Width();
    for (const TimeComparison comparison : kComparisons)
    {
        if (ButtonOf(comparison).IsChecked())
            m_comparison = comparison;
    }
    EndDialog(IDOK);
}

win::Button PulseWidth::ButtonOf(TimeComparison comparison) const
{
    return Item<win::Button>(IDC_FIRST_COMPARISON + static_cast<int>(comparison));
}

} // namespace kiv
