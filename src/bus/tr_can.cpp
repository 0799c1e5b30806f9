#include "bus/tr_can.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/bus_texts.h"
#include "bus/core/can_rules.h"

namespace kiv
{
namespace
{

constexpr RateCombo kRate{IDC_TR_CAN_RATE, kCanRates, RateCombo::Style::Scaled};
constexpr std::array kInputNames = {"CAN_LOW", "CAN_HIGH"};
constexpr std::array kConditionNames = {"SOF",
                                        "EOF",
                                        "Data Frame",
                                        "Remote Frame",
                                        "Error Frame",
                                        "Overload Frame",
                                        "Bit-Stuffing Error",
                                        "All Error",
                                        "SRR Error",
                                        "Delimiter Error",
                                        "CRC Error",
                                        "ACK Error",
                                        "EOF Error",
                                        "11 Bits ID",
                                        "29 Bits ID",
                                        "Data",
                                        "11 Bits ID + Data",
                                        "29 Bits ID + Data"};
static_assert(kConditionNames.size() == kCanConditionChoices);

int ByteId(int first, std::size_t byte)
{
    return first + static_cast<int>(byte);
}

} // namespace

TrCan::TrCan(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_CAN, Bus::Can, context, {IDC_TRIGGER_DEFAULT, IDC_DECODE_SETUP})
{
}

void TrCan::FillLists()
{
    kRate.Fill(*this);
    Item<win::ComboBox>(IDC_TR_CAN_INPUT).Fill(kInputNames);
    Item<win::ComboBox>(IDC_TR_CAN_CONDITION).Fill(kConditionNames);
}

CanCondition TrCan::Condition() const
{
    return static_cast<CanCondition>(std::max(Item<win::ComboBox>(IDC_TR_CAN_CONDITION).Selection(), 0));
}

void TrCan::LoadSettings()
{
    CanTrigger& can = Trigger().can;
    if (can.condition < CanCondition::StartOfFrame || can.condition > CanCondition::Id29AndData)
        can.condition = CanCondition::StartOfFrame;
    kRate.Show(*this, can.bitRate == 0 ? kCanDefaultRate : can.bitRate.Get());
    m_chosenRate.reset();
    m_rateTyped = false;
    SelectIndex(Item<win::ComboBox>(IDC_TR_CAN_INPUT), static_cast<int>(can.input.Get()));
    Item<win::Button>(IDC_TR_CAN_NO_STUFFING).Check(can.noBitStuffing != 0);
    SelectIndex(Item<win::ComboBox>(IDC_TR_CAN_CONDITION), static_cast<int>(can.condition.Get()));
    const int idBits = CanIdBits(can.condition);
    Item(IDC_TR_CAN_ID).SetText(idBits > 0 ? FormatValueMask({can.idValue, can.idMask, can.idForm}, idBits) : "");
    if (CanMatchesData(can.condition))
    {
        for (std::size_t byte = 0; byte < CanTrigger::kDataBytes; ++byte)
        {
            const bool typed = static_cast<std::int32_t>(byte) < can.dataCount;
            const TypedValue data{can.dataValue[byte], can.dataMask[byte], can.dataForm[byte]};
            Item(ByteId(IDC_TR_CAN_FIRST_BYTE, byte)).SetText(typed ? FormatValueMask(data, 8) : "");
        }
    }
    OnTriggerOn();
}

void TrCan::StoreSettings()
{
    CanTrigger& can = Trigger().can;
    const std::int32_t loadedRate = can.bitRate == 0 ? kCanDefaultRate : can.bitRate.Get();
    can = CanTrigger{};
    can.bitRate = m_chosenRate ? *m_chosenRate : m_rateTyped ? kRate.Typed(*this) : loadedRate;
    can.noBitStuffing = Item<win::Button>(IDC_TR_CAN_NO_STUFFING).IsChecked() ? 1 : 0;
    can.condition = Condition();
    if (const int idBits = CanIdBits(can.condition); idBits > 0)
    {
        const TypedValue id = ParseValueMask(Item(IDC_TR_CAN_ID).Text(), idBits);
        can.idValue = id.value;
        can.idMask = id.mask;
        can.idForm = id.form;
    }
    can.input = static_cast<CanInput>(std::max(Item<win::ComboBox>(IDC_TR_CAN_INPUT).Selection(), 0));
    if (CanMatchesData(can.condition))
    {
        std::array<std::string, CanTrigger::kDataBytes> texts;
        for (std::size_t byte = 0; byte < texts.size(); ++byte)
            texts[byte] = Item(ByteId(IDC_TR_CAN_FIRST_BYTE, byte)).Text();
        SetCanData(can, texts);
    }
}

void TrCan::Default()
{
    kRate.Show(*this, kCanDefaultRate);
    m_chosenRate = kCanDefaultRate;
    Item<win::Button>(IDC_TR_CAN_NO_STUFFING).Check(false);
    SelectIndex(Item<win::ComboBox>(IDC_TR_CAN_CONDITION), 0);
    Item(IDC_TR_CAN_ID).SetText("0h");
    SelectIndex(Item<win::ComboBox>(IDC_TR_CAN_INPUT), 0);
    for (std::size_t byte = 0; byte < CanTrigger::kDataBytes; ++byte)
        Item(ByteId(IDC_TR_CAN_FIRST_BYTE, byte)).SetText("");
    OnTriggerOn();
}

bool TrCan::OnDialogCommand(int id, int notification)
{
    if (id == IDC_TR_CAN_RATE && notification == CBN_SELCHANGE)
    {
        m_chosenRate = kRate.Chosen(*this);
        return true;
    }
    if (id == IDC_TR_CAN_RATE && notification == CBN_EDITCHANGE)
    {
        m_chosenRate.reset();
        m_rateTyped = true;
        return true;
    }
    if (id != IDC_TR_CAN_CONDITION || notification != CBN_SELCHANGE)
        return false;
    OnTriggerOn();
    return true;
}

void TrCan::OnTriggerOn() const
{
    const bool id = CanIdBits(Condition()) > 0;
    Item(IDC_TR_CAN_ID).Enable(id);
    Item(IDC_TR_CAN_ID_CAPTION).Enable(id);
    const bool data = CanMatchesData(Condition());
    for (std::size_t byte = 0; byte < CanTrigger::kDataBytes; ++byte)
    {
        Item(ByteId(IDC_TR_CAN_FIRST_BYTE, byte)).Enable(data);
        Item(ByteId(IDC_TR_CAN_FIRST_BYTE_CAPTION, byte)).Enable(data);
    }
}

} // namespace kiv
