// The shape that the time and voltage dialogs share: a number, a button that steps its unit, and perhaps a spin button
// and "Reset". The unit button keeps the digits and so changes their meaning.
#pragma once

#include "panel/core/dialogs/scaled_field.h"
#include "panel/dialogs/settings_ids.h"
#include "win/dialog.h"

namespace kiv
{

class ScaledValueDialog : public win::Dialog
{
protected:
    struct Controls
    {
        int edit = IDC_VALUE;
        int unit = IDC_UNIT;
        int spin = IDC_VALUE_SPIN;
    };

    ScaledValueDialog(int templateId, std::span<const FieldUnit> units, Controls controls)
        : Dialog(templateId), m_field(units), m_controls(controls)
    {
    }

    /// The spin button was pressed; `steps` is negative for down.
    virtual void OnSpin(int /*steps*/) {}
    virtual void OnReset() {}
    /// The edit lost the focus or the unit changed.
    virtual void OnValueEntered() {}

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;

    std::int64_t ReadValue() const { return m_field.Read(Edit().Text()); }
    void ShowValue(std::int64_t value) const { Edit().SetText(m_field.Text(value)); }
    void ShowValueInBestUnit(std::int64_t value);
    void ChooseUnitFor(std::int64_t value);
    void EnableValue(bool enabled) const;

    win::Edit Edit() const { return Item<win::Edit>(m_controls.edit); }
    const ScaledField& Field() const { return m_field; }

private:
    win::Reply OnNotify(NMHDR& notification) override;
    void ShowUnit() const { Item(m_controls.unit).SetText(m_field.Unit().name); }

    ScaledField m_field;
    Controls m_controls;
};

} // namespace kiv
