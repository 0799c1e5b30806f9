#include "bus/decode_mil_std1553.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/bus_pictures.h"
#include "bus/core/mil_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr ThresholdSlider kLevelA{IDC_MIL_LEVEL_A, IDC_MIL_LEVEL_A_TEXT, -kMilLevelLimitMv, kMilLevelLimitMv};
constexpr ThresholdSlider kLevelB{IDC_MIL_LEVEL_B, IDC_MIL_LEVEL_B_TEXT, -kMilLevelLimitMv, kMilLevelLimitMv};
constexpr std::array<ThresholdField<MilStd1553DecodeFields>, 2> kThresholds{
    {{&kLevelA, &MilStd1553DecodeFields::levelAUv}, {&kLevelB, &MilStd1553DecodeFields::levelBUv}}};
constexpr std::array kBusPairNames = {"Primary Bus (A)", "Secondary Bus (B)"};
constexpr std::array kControls = {IDC_MIL_SOURCE_CAPTION,
                                  IDC_MIL_SOURCE,
                                  IDC_MIL_LEVEL_A,
                                  IDC_MIL_LEVEL_B,
                                  IDC_I2C_FORMAT_CAPTION,
                                  IDC_DATA_FORMAT,
                                  IDC_LABEL_NAME,
                                  IDC_MIL_LEVEL_A_TEXT,
                                  IDC_MIL_LEVEL_B_TEXT,
                                  IDC_PAGE_DEFAULT,
                                  IDC_MIL_BUS_PAIR,
                                  IDC_MIL_TOLERANCE_CAPTION,
                                  IDC_MIL_TOLERANCE,
                                  IDC_MIL_FROM_CAPTION,
                                  IDC_MIL_FROM,
                                  IDC_MIL_TO,
                                  IDC_MIL_GAP_CAPTION,
                                  IDC_MIL_GAP,
                                  IDC_MIL_TO_CAPTION,
                                  IDC_MIL_PLUS_MINUS,
                                  IDC_MIL_LEVEL_A_CAPTION,
                                  IDC_MIL_LEVEL_B_CAPTION};

} // namespace

DecodeMilStd1553::DecodeMilStd1553(Decode& decode)
    : FieldsPage(IDD_DECODE_MIL, Bus::MilStd1553, decode, kControls, kThresholds)
{
}

void DecodeMilStd1553::OnCreated()
{
    Item<win::ComboBox>(IDC_MIL_BUS_PAIR).Fill(kBusPairNames);
    for (const int id : {IDC_MIL_FROM, IDC_MIL_TO, IDC_MIL_GAP})
    {
        const auto list = Item<win::ComboBox>(id);
        for (int us = kMilShortestTimeUs; us < kMilShortestTimeUs + kMilTimeChoices; ++us)
            list.Add(std::to_string(us) + " us");
    }
    FillSourceList(Item<win::ComboBox>(IDC_MIL_SOURCE), TheInstrument().devices.ChannelCount());
    Item<win::ComboBox>(IDC_DATA_FORMAT).Fill(kDataFormatNames);
    FillToleranceList(Item<win::ComboBox>(IDC_MIL_TOLERANCE));
    SetUpThresholds();
}

void DecodeMilStd1553::OnShown()
{
    Block().sameAsTrigger = 0;
    if ((Stored<MilStd1553DecodeFields>().initialised & kDecodeInitialisedBit) == 0)
        OnDefault();
    else
        ShowFields();
}

void DecodeMilStd1553::ShowFields()
{
    auto fields = Stored<MilStd1553DecodeFields>();
    RepairMilPage(fields, TheInstrument().devices.ChannelCount());
    SelectIndex(Item<win::ComboBox>(IDC_MIL_SOURCE), fields.source);
    SelectIndex(Item<win::ComboBox>(IDC_DATA_FORMAT), static_cast<int>(fields.format));
    SelectIndex(Item<win::ComboBox>(IDC_MIL_BUS_PAIR), static_cast<int>(fields.busPair));
    SelectIndex(Item<win::ComboBox>(IDC_MIL_FROM), fields.responseFromIndex);
    SelectIndex(Item<win::ComboBox>(IDC_MIL_TO), fields.responseToIndex);
    SelectIndex(Item<win::ComboBox>(IDC_MIL_GAP), fields.minimumGapIndex);
    SelectIndex(Item<win::ComboBox>(IDC_MIL_TOLERANCE), fields.toleranceIndex);
    fields.levelAUv = kLevelA.Show(*this, fields.levelAUv);
    fields.levelBUv = kLevelB.Show(*this, fields.levelBUv);
    fields.initialised |= kDecodeInitialisedBit;
    Store(fields);
}

void DecodeMilStd1553::OnHidden()
{
    MarkBlock();
}

// The page has nothing to take from or give to the trigger.
void DecodeMilStd1553::EnableOwn(bool)
{
    Item<win::Button>(IDC_SAME_AS_TRIGGER).Check(false);
    Item(IDC_SAME_AS_TRIGGER).Enable(false);
    Item(IDC_COPY_TO_TRIGGER).Enable(false);
}

bool DecodeMilStd1553::OnPageCommand(int id, int notification)
{
    if (notification == CBN_SELCHANGE)
    {
        const int selection = Item<win::ComboBox>(id).Selection();
        switch (id)
        {
        case IDC_MIL_SOURCE:
            Edit([&](MilStd1553DecodeFields& f) { f.source = selection; });
            return true;
        case IDC_MIL_BUS_PAIR:
            Edit([&](MilStd1553DecodeFields& f) { f.busPair = static_cast<MilBusPair>(selection); });
            return true;
        case IDC_MIL_TOLERANCE:
            Edit([&](MilStd1553DecodeFields& f) { f.toleranceIndex = selection; });
            return true;
        case IDC_MIL_FROM:
            Edit([&](MilStd1553DecodeFields& f) { f.responseFromIndex = selection; });
            return true;
        case IDC_MIL_TO:
            Edit([&](MilStd1553DecodeFields& f) { f.responseToIndex = selection; });
            return true;
        case IDC_MIL_GAP:
            Edit([&](MilStd1553DecodeFields& f) { f.minimumGapIndex = selection; });
            return true;
        case IDC_DATA_FORMAT:
            Edit([&](MilStd1553DecodeFields& f) { f.format = static_cast<DataFormat>(selection); });
            return true;
        default:
            return false;
        }
    }
    return false;
}

void DecodeMilStd1553::OnDefault()
{
    Edit([](MilStd1553DecodeFields& f) { SetMilPageDefaults(f); });
    ShowFields();
}

bool DecodeMilStd1553::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlID == IDC_MIL_PICTURE)
        DrawMilLevels(item.hDC, win::FromNative(item.rcItem));
    else if (item.CtlID == IDC_MIL_PLUS_MINUS)
        DrawPlusMinus(item);
    else
        return false;
    return true;
}

} // namespace kiv
