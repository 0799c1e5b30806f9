// The dialogs for the trigger record's three times: delay, hold-off and pulse width. Each writes only on OK.
#pragma once

#include "panel/core/panel_context.h"
#include "panel/dialogs/scaled_value_dialog.h"
#include "widgets/bitmap_resource.h"

namespace kiv
{

class DelayTrig : public ScaledValueDialog
{
public:
    explicit DelayTrig(const PanelContext& panel);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnSpin(int steps) override;
    void OnReset() override { ShowValueInBestUnit(0); }
    void OnValueEntered() override { ParseDelay(); }
    void OnOK() override;

    void DescribeRange() const;
    void ShowDelay(std::int64_t delayPs) const { ShowValue(m_range.Fit(delayPs)); }
    /// The typed delay; one outside the range is replaced by the limit, in the edit too.
    std::int64_t ParseDelay() const;
    bool IsOn() const { return Item<win::Button>(IDC_ENABLE_DELAY).IsChecked(); }

    const PanelContext& m_panel;
    const SteppedRange m_range;
};

class HoldOff : public ScaledValueDialog
{
public:
    explicit HoldOff(const PanelContext& panel);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    bool OnPaint() override;
    void OnSpin(int steps) override;
    void OnReset() override { ShowValueInBestUnit(m_range.minimum); }
    void OnOK() override;

    bool IsOn() const { return Item<win::Button>(IDC_ENABLE_HOLD_OFF).IsChecked(); }

    const PanelContext& m_panel;
    const SteppedRange m_range;
    const CGdiPlusBitmapResource m_picture{IDR_HOLD_OFF_PICTURE};
};

class PulseWidth : public ScaledValueDialog
{
public:
    /// Without a comparison the time stands alone, and the four buttons are disabled.
    PulseWidth(Instrument& instrument, std::optional<TimeComparison> comparison);

    /// After OK.
    TimeComparison Comparison() const { return m_comparison.value_or(TimeComparison::Less); }

private:
    void OnInitDialog() override;
    void OnSpin(int steps) override;
    void OnReset() override { ShowValueInBestUnit(m_range.minimum); }
    void OnValueEntered() override { ShowValue(Width()); }
    void OnOK() override;

    std::int64_t Width() const { return m_range.Fit(ReadValue()); }
    win::Button ButtonOf(TimeComparison comparison) const;

    Instrument& m_instrument;
    const SteppedRange m_range;
    std::optional<TimeComparison> m_comparison;
};

} // namespace kiv
