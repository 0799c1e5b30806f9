#include "bus/tr_lin.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/lin_rules.h"

namespace kiv
{
namespace
{

constexpr RateCombo kRate{IDC_TR_LIN_RATE, kLinRates, RateCombo::Style::Plain};
constexpr std::array kConditionNames = {
    "Start of Frame", "Data Frame",   "Wake up",          "End of Frame",   "Sync",
    "Stop Error",     "Parity Error", "Sync Error",       "Checksum Error", "Checksum Error(Enhanced Checksum)",
    "ID match",       "Data match",   "ID and Data match"};
static_assert(kConditionNames.size() == kLinConditionChoices);

int DataId(std::size_t byte)
{
    return IDC_TR_LIN_FIRST_DATA + static_cast<int>(byte);
}

} // namespace

TrLin::TrLin(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_LIN, Bus::Lin, context, {IDC_TRIGGER_DEFAULT, IDC_DECODE_SETUP})
{
}

void TrLin::FillLists()
{
    kRate.Fill(*this);
    Item<win::ComboBox>(IDC_TR_LIN_CONDITION).Fill(kConditionNames);
}

void TrLin::LoadSettings()
{
    LinTrigger& lin = Trigger().lin;
    if (lin.condition < LinCondition::StartOfFrame || lin.condition > LinCondition::IdAndDataMatch)
        lin.condition = LinCondition::StartOfFrame;
    if (lin.bitRate == 0)
        lin.bitRate = kLinDefaultTriggerRate;
    SelectIndex(Item<win::ComboBox>(IDC_TR_LIN_CONDITION), static_cast<int>(lin.condition.Get()));
    kRate.Show(*this, lin.bitRate);
    const auto bits = [](std::int32_t value, std::int32_t mask) {
        return ValueMask{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(mask)};
    };
    Item(IDC_TR_LIN_ID).SetText(FormatLinPattern(bits(lin.idValue, lin.idMask)));
    for (std::size_t byte = 0; byte < LinTrigger::kDataBytes; ++byte)
        Item(DataId(byte)).SetText(FormatLinPattern(bits(lin.dataValue[byte], lin.dataMask[byte])));
    Item<win::Button>(IDC_TR_LIN_IDLE_LOW).Check(lin.idleLow != 0);
    EnableByTrigger();
}

void TrLin::Default()
{
    LinTrigger& lin = Trigger().lin;
    lin.bitRate = kLinDefaultTriggerRate;
    lin.condition = LinCondition::StartOfFrame;
    lin.idleLow = 0;
    kRate.Show(*this, kLinDefaultTriggerRate);
    SelectIndex(Item<win::ComboBox>(IDC_TR_LIN_CONDITION), 0);
    Item<win::Button>(IDC_TR_LIN_IDLE_LOW).Check(false);
    // Emptied fields match anything; each edit's change stores that.
    Item(IDC_TR_LIN_ID).SetText("");
    for (std::size_t byte = 0; byte < LinTrigger::kDataBytes; ++byte)
        Item(DataId(byte)).SetText("");
    EnableByTrigger();
}

bool TrLin::OnDialogCommand(int id, int notification)
{
    LinTrigger& lin = Trigger().lin;
    if (id == IDC_TR_LIN_RATE && notification == CBN_SELCHANGE)
        lin.bitRate = kRate.Chosen(*this);
    else if (id == IDC_TR_LIN_RATE && notification == CBN_EDITCHANGE)
        lin.bitRate = kRate.Typed(*this);
    else if (id == IDC_TR_LIN_CONDITION && notification == CBN_SELCHANGE)
    {
        lin.condition = static_cast<LinCondition>(std::max(Item<win::ComboBox>(id).Selection(), 0));
        EnableByTrigger();
    }
    else if ((id == IDC_TR_LIN_ID || (id >= DataId(0) && id <= DataId(LinTrigger::kDataBytes - 1))) &&
             notification == EN_CHANGE)
        OnIdEdit(id);
    else if (id == IDC_TR_LIN_IDLE_LOW && notification == BN_CLICKED)
        lin.idleLow = Item<win::Button>(id).IsChecked() ? 1 : 0;
    else
        return false;
    return true;
}

void TrLin::OnIdEdit(int id) const
{
    LinTrigger& lin = Trigger().lin;
    const ValueMask bits = ParseLinPattern(Item(id).Text());
    const auto value = static_cast<std::int32_t>(bits.value);
    const auto mask = static_cast<std::int32_t>(bits.mask);
    if (id == IDC_TR_LIN_ID)
    {
        lin.idValue = value;
        lin.idMask = mask;
        return;
    }
    const auto byte = static_cast<std::size_t>(id - IDC_TR_LIN_FIRST_DATA);
    lin.dataValue[byte] = value;
    lin.dataMask[byte] = mask;
}

void TrLin::EnableByTrigger() const
{
    const auto condition = static_cast<LinCondition>(Item<win::ComboBox>(IDC_TR_LIN_CONDITION).Selection());
    Item(IDC_TR_LIN_ID).Enable(LinMatchesId(condition));
    Item(IDC_TR_LIN_ID_CAPTION).Enable(LinMatchesId(condition));
    Item(IDC_TR_LIN_DATA_CAPTION).Enable(LinMatchesData(condition));
    for (std::size_t byte = 0; byte < LinTrigger::kDataBytes; ++byte)
        Item(DataId(byte)).Enable(LinMatchesData(condition));
}

} // namespace kiv
