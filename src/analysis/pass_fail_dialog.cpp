#include "analysis/pass_fail_dialog.h"

#include "analysis/analysis_ids.h"
#include "base/format.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <span>
#include <string_view>
#include <utility>

namespace kiv
{
namespace
{

/// In the order of PassFailAction. The last one is for failures only.
constexpr std::array<std::string_view, 5> kActions{"No action", "Just Stop", "Alarm/Beep", "Message Box",
                                                   "Save Waveform"};
constexpr std::array<std::string_view, 2> kSources{"CH1", "CH2"};

} // namespace

PassFail::PassFail(Instrument& instrument, Shell& shell, std::vector<int> targets)
    : Dialog(IDD_PASS_FAIL), m_references(instrument.references), m_settings(instrument.passFail), m_shell(shell),
      m_saved(instrument.passFail), m_targets(std::move(targets)),
      m_tolerances{
          {{IDC_PASS_FAIL_TIME, IDC_PASS_FAIL_TIME_UNIT, &PassFailState::iPassFailTime, ToleranceField::ForTime()},
           {IDC_PASS_FAIL_VOLT, IDC_PASS_FAIL_VOLT_UNIT, &PassFailState::iPassFailVolt, ToleranceField::ForVoltage()}}},
      m_picture(IDR_PASS_FAIL_PICTURE)
{
}

void PassFail::OnInitDialog()
{
    m_settings.m_iPassFailRef = m_targets.front();
    m_settings.m_iPassFailCh = 0;
    FillLists();
    for (Tolerance& tolerance : m_tolerances)
    {
        tolerance.edit.Subclass(Item(tolerance.editId));
        tolerance.field.SetReference(m_references.slots[m_targets.front()]);
        tolerance.edit.SetText(tolerance.field.Show(m_settings.*tolerance.setting));
        ShowUnit(tolerance);
    }
    m_editing = true;
    ApplyTolerances();
}

void PassFail::FillLists()
{
    const auto fill = [this](int id, const auto& texts, auto selection) {
        Item<win::ComboBox>(id).Fill(texts);
        Item<win::ComboBox>(id).Select(static_cast<int>(selection));
    };
    std::vector<std::string> targets;
    for (const int slot : m_targets)
    {
        targets.push_back(Format("REF %d", slot + 1));
    }
    fill(IDC_PASS_FAIL_SOURCE, kSources, 0);
    fill(IDC_PASS_FAIL_TARGET, targets, 0);
    fill(IDC_PASS_FAIL_PASS_ACTION, std::span(kActions).first(kActions.size() - 1), m_settings.iPassType);
    fill(IDC_PASS_FAIL_FAIL_ACTION, kActions, m_settings.iFailType);
}

bool PassFail::OnCommand(int id, int notification)
{
    for (Tolerance& tolerance : m_tolerances)
    {
        if (id == tolerance.unitId && notification == BN_CLICKED)
        {
            tolerance.field.NextUnit();
            ShowUnit(tolerance);
            ApplyTolerances();
            return true;
        }
        if (id == tolerance.editId && (notification == EN_CHANGE || notification == EN_KILLFOCUS) && m_editing)
        {
            ApplyTolerances();
            return true;
        }
    }
    if (notification == CBN_SELCHANGE && id != IDOK && id != IDCANCEL)
    {
        OnListChoice(id, Item<win::ComboBox>(id).Selection());
        return true;
    }
    return false;
}

void PassFail::OnListChoice(int id, int index)
{
    if (index < 0)
    {
        return;
    }
    switch (id)
    {
    case IDC_PASS_FAIL_SOURCE:
        m_settings.m_iPassFailCh = index;
        m_shell.Post(UM_BUILD_PASSFAIL_MASK);
        break;
    case IDC_PASS_FAIL_TARGET:
        ChooseTarget(m_targets[index]);
        break;
    case IDC_PASS_FAIL_PASS_ACTION:
        m_settings.iPassType = static_cast<PassFailAction>(index);
        break;
    case IDC_PASS_FAIL_FAIL_ACTION:
        m_settings.iFailType = static_cast<PassFailAction>(index);
        break;
    default:
        break;
    }
}

/// The tolerances keep the values that they show, which are other counts of steps at another reference's scale.
void PassFail::ChooseTarget(int slot)
{
    m_settings.m_iPassFailRef = slot;
    for (Tolerance& tolerance : m_tolerances)
    {
        tolerance.field.SetReference(m_references.slots[slot]);
        ShowUnit(tolerance);
    }
    ApplyTolerances();
}

void PassFail::ShowUnit(Tolerance& tolerance)
{
    Item(tolerance.unitId).SetText(tolerance.field.Unit());
    tolerance.edit.SetMinStep(tolerance.field.StepInUnit());
}

void PassFail::ApplyTolerances()
{
    for (const Tolerance& tolerance : m_tolerances)
    {
        m_settings.*tolerance.setting = tolerance.field.Read(tolerance.edit.Text());
    }
    m_shell.Post(UM_BUILD_PASSFAIL_MASK);
}

bool PassFail::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    m_picture.DrawScaled(item.hDC, win::FromNative(item.rcItem));
    return true;
}

void PassFail::OnOK()
{
    m_editing = false;
    Dialog::OnOK();
}

void PassFail::OnCancel()
{
    m_editing = false;
    RestoreSaved();
    Dialog::OnCancel();
}

void PassFail::RestoreSaved()
{
    m_settings.iPassFailTime = m_saved.iPassFailTime;
    m_settings.iPassFailVolt = m_saved.iPassFailVolt;
    m_settings.iPassType = m_saved.iPassType;
    m_settings.iFailType = m_saved.iFailType;
    m_settings.m_iPassFailRef = m_saved.m_iPassFailRef;
    m_settings.m_iPassFailCh = m_saved.m_iPassFailCh;
}

} // namespace kiv
