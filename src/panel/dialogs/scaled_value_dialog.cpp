#include "panel/dialogs/scaled_value_dialog.h"

namespace kiv
{

void ScaledValueDialog::OnInitDialog()
{
    // The spin button only gives directions: it rests in the middle of three positions and never moves.
    const auto spin = Item<win::Spin>(m_controls.spin);
    spin.SetRange(0, 2);
    spin.SetPosition(1);
    ShowUnit();
}

bool ScaledValueDialog::OnCommand(int id, int notification)
{
    if (id == m_controls.unit)
    {
        m_field.NextUnit();
        ShowUnit();
        OnValueEntered();
    }
    else if (id == m_controls.edit && notification == EN_KILLFOCUS)
        OnValueEntered();
    else if (id == IDC_RESET)
        OnReset();
    else
        return false;
    return true;
}

win::Reply ScaledValueDialog::OnNotify(NMHDR& notification)
{
    if (notification.code != UDN_DELTAPOS)
        return {};
    OnSpin(reinterpret_cast<NMUPDOWN&>(notification).iDelta);
    return TRUE;
}

void ScaledValueDialog::ShowValueInBestUnit(std::int64_t value)
{
    ChooseUnitFor(value);
    ShowValue(value);
}

void ScaledValueDialog::ChooseUnitFor(std::int64_t value)
{
    m_field.ChooseUnitFor(value);
    ShowUnit();
}

void ScaledValueDialog::EnableValue(bool enabled) const
{
    for (const int id : {m_controls.edit, m_controls.spin, m_controls.unit})
        Item(id).Enable(enabled);
}

} // namespace kiv
