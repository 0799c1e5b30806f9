#include "bus/decode_arinc429.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/arinc_rules.h"
#include "hwapi/arinc429_equipment.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr ThresholdSlider kLevelA{IDC_ARINC_LEVEL_A, IDC_ARINC_LEVEL_A_TEXT, -kArincLevelLimitMv, kArincLevelLimitMv};
constexpr ThresholdSlider kLevelB{IDC_ARINC_LEVEL_B, IDC_ARINC_LEVEL_B_TEXT, -kArincLevelLimitMv, kArincLevelLimitMv};
constexpr std::array<ThresholdField<Arinc429DecodeFields>, 2> kThresholds{
    {{&kLevelA, &Arinc429DecodeFields::levelAUv}, {&kLevelB, &Arinc429DecodeFields::levelBUv}}};
constexpr std::array kLegNames = {"LEG - A", "LEG - B"};
constexpr std::array kRateNames = {"12.5 KHz", "14.5KHz", "100KHz"};
constexpr std::array kControls = {IDC_ARINC_SOURCE_CAPTION,
                                  IDC_ARINC_SOURCE,
                                  IDC_ARINC_LEVEL_A,
                                  IDC_ARINC_LEVEL_B,
                                  IDC_DATA_FORMAT,
                                  IDC_SAME_AS_TRIGGER,
                                  IDC_I2C_FORMAT_CAPTION,
                                  IDC_LABEL_NAME,
                                  IDC_ARINC_LEVEL_A_TEXT,
                                  IDC_ARINC_LEVEL_B_TEXT,
                                  IDC_COPY_TO_TRIGGER,
                                  IDC_PAGE_DEFAULT,
                                  IDC_ARINC_EQUIPMENT,
                                  IDC_ARINC_LEG_CAPTION,
                                  IDC_ARINC_RATE_CAPTION,
                                  IDC_ARINC_LEG,
                                  IDC_ARINC_EQUIPMENT_CAPTION,
                                  IDC_ARINC_RATE,
                                  IDC_ARINC_PLUS_MINUS,
                                  IDC_ARINC_TOLERANCE,
                                  IDC_ARINC_LEVEL_A_CAPTION,
                                  IDC_ARINC_LEVEL_B_CAPTION};

} // namespace

DecodeArinc429::DecodeArinc429(Decode& decode)
    : FieldsPage(IDD_DECODE_ARINC, Bus::Arinc429, decode, kControls, kThresholds,
                 {FollowArincTrigger, CopyArincToTrigger})
{
}

void DecodeArinc429::OnCreated()
{
    Item<win::ComboBox>(IDC_ARINC_LEG).Fill(kLegNames);
    FillSourceList(Item<win::ComboBox>(IDC_ARINC_SOURCE), TheInstrument().devices.ChannelCount());
    Item<win::ComboBox>(IDC_DATA_FORMAT).Fill(kDataFormatNames);
    const auto equipment = Item<win::ComboBox>(IDC_ARINC_EQUIPMENT);
    for (int position = 0; position < kArinc429EquipmentCount; ++position)
        equipment.Add(Arinc429EquipmentText(position));
    Item<win::ComboBox>(IDC_ARINC_RATE).Fill(kRateNames);
    FillToleranceList(Item<win::ComboBox>(IDC_ARINC_TOLERANCE));
    SetUpThresholds();
}

// A block that was never shown gets the defaults. "Same as Trigger Settings." takes the trigger's levels once, when
// it is ticked; the decoder does not follow the trigger later.
void DecodeArinc429::OnShown()
{
    if ((Stored<Arinc429DecodeFields>().initialised & kDecodeInitialisedBit) == 0)
    {
        OnDefault();
        return;
    }
    StopFollowing();
    ShowFields();
}

void DecodeArinc429::ShowFields()
{
    auto fields = Stored<Arinc429DecodeFields>();
    RepairArincPage(fields, TheInstrument().devices.ChannelCount());
    SelectIndex(Item<win::ComboBox>(IDC_ARINC_LEG), static_cast<int>(fields.leg));
    SelectIndex(Item<win::ComboBox>(IDC_ARINC_SOURCE), fields.source);
    SelectIndex(Item<win::ComboBox>(IDC_ARINC_RATE), static_cast<int>(fields.rate));
    SelectIndex(Item<win::ComboBox>(IDC_ARINC_TOLERANCE), fields.toleranceIndex);
    SelectIndex(Item<win::ComboBox>(IDC_ARINC_EQUIPMENT), fields.equipmentIndex);
    SelectIndex(Item<win::ComboBox>(IDC_DATA_FORMAT), static_cast<int>(fields.format));
    fields.levelAUv = kLevelA.Show(*this, fields.levelAUv);
    fields.levelBUv = kLevelB.Show(*this, fields.levelBUv);
    fields.initialised |= kDecodeInitialisedBit;
    Store(fields);
}

void DecodeArinc429::OnHidden()
{
    MarkBlock();
}

bool DecodeArinc429::OnPageCommand(int id, int notification)
{
    const auto selection = [this, id] { return Item<win::ComboBox>(id).Selection(); };
    if (notification == CBN_SELCHANGE)
    {
        switch (id)
        {
        case IDC_ARINC_SOURCE:
            Edit([&](Arinc429DecodeFields& f) { f.source = selection(); });
            return true;
        case IDC_ARINC_LEG:
            Edit([&](Arinc429DecodeFields& f) { f.leg = static_cast<Arinc429Leg>(selection()); });
            return true;
        case IDC_ARINC_RATE:
            Edit([&](Arinc429DecodeFields& f) { f.rate = static_cast<Arinc429Rate>(selection()); });
            return true;
        case IDC_ARINC_TOLERANCE:
            Edit([&](Arinc429DecodeFields& f) { f.toleranceIndex = selection(); });
            return true;
        case IDC_ARINC_EQUIPMENT:
            Edit([&](Arinc429DecodeFields& f) { f.equipmentIndex = selection(); });
            return true;
        case IDC_DATA_FORMAT:
            Edit([&](Arinc429DecodeFields& f) { f.format = static_cast<DataFormat>(selection()); });
            return true;
        default:
            return false;
        }
    }
    return false;
}

void DecodeArinc429::OnDefault()
{
    StopFollowing();
    Edit([](Arinc429DecodeFields& f) { SetArincPageDefaults(f); });
    ShowFields();
}

bool DecodeArinc429::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlID != IDC_ARINC_PLUS_MINUS)
        return false;
    DrawPlusMinus(item);
    return true;
}

} // namespace kiv
