#include "bus/decode_can.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/can_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr ThresholdSlider kThreshold{IDC_CAN_THRESHOLD, IDC_CAN_THRESHOLD_TEXT, -kCanThresholdLimitMv,
                                     kCanThresholdLimitMv};
constexpr std::array<ThresholdField<CanDecodeFields>, 1> kThresholds{{{&kThreshold, &CanDecodeFields::thresholdUv}}};
constexpr RateCombo kRate{IDC_CAN_RATE, kCanRates, RateCombo::Style::ScaledFine};
constexpr std::array kInputNames = {"CAN_LOW", "CAN_HIGH"};

// What the trigger decides while the page follows it.
constexpr std::array kLineControls = {IDC_CAN_INPUT,          IDC_CAN_SOURCE,      IDC_CAN_THRESHOLD,
                                      IDC_CAN_INPUT_CAPTION,  IDC_SOURCE_CAPTION,  IDC_THRESHOLD_CAPTION,
                                      IDC_CAN_THRESHOLD_TEXT, IDC_CAN_NO_STUFFING, IDC_CAN_AUTO_RATE};
constexpr std::array kRateControls = {IDC_CAN_RATE, IDC_CAN_RATE_CAPTION};
constexpr std::array kControls = {IDC_SAME_AS_TRIGGER, IDC_CAN_RATE_CAPTION,  IDC_CAN_RATE,      IDC_CAN_INPUT_CAPTION,
                                  IDC_CAN_INPUT,       IDC_CAN_NO_STUFFING,   IDC_CAN_AUTO_RATE, IDC_CAN_SOURCE,
                                  IDC_SOURCE_CAPTION,  IDC_THRESHOLD_CAPTION, IDC_CAN_THRESHOLD, IDC_CAN_THRESHOLD_TEXT,
                                  IDC_COPY_TO_TRIGGER, IDC_PAGE_DEFAULT};

} // namespace

DecodeCan::DecodeCan(Decode& decode)
    : FieldsPage(IDD_DECODE_CAN, Bus::Can, decode, kControls, kThresholds, {FollowCanTrigger, CopyCanToTrigger})
{
}

void DecodeCan::OnCreated()
{
    FillSourceList(Item<win::ComboBox>(IDC_CAN_SOURCE), TheInstrument().devices.ChannelCount());
    Item<win::ComboBox>(IDC_CAN_INPUT).Fill(kInputNames);
    kRate.Fill(*this);
    SetUpThresholds();
    FollowOnlyWhileTriggerIs(TriggerType::Can);
    OnSameAsTrigger();
}

void DecodeCan::OnShown()
{
    ShowFields();
}

void DecodeCan::ShowFields()
{
    auto fields = Stored<CanDecodeFields>();
    RepairCanPage(fields, TheInstrument().devices.ChannelCount());
    SelectIndex(Item<win::ComboBox>(IDC_CAN_SOURCE), fields.source);
    fields.thresholdUv = kThreshold.Show(*this, fields.thresholdUv);
    SelectIndex(Item<win::ComboBox>(IDC_CAN_INPUT), static_cast<int>(fields.input));
    Item<win::Button>(IDC_CAN_AUTO_RATE).Check(DetectsRate(fields));
    CanDecodeFields manual = fields;
    SetCanRateDetection(manual, false);
    kRate.Show(*this, manual.bitRate);
    Item<win::Button>(IDC_CAN_NO_STUFFING).Check(fields.noBitStuffing != 0);
    Store(fields);
    EnableControls();
}

void DecodeCan::EnableOwn(bool libraryPresent)
{
    const bool free = libraryPresent && Block().sameAsTrigger == 0;
    EnableItems(*this, kLineControls, free);
    EnableItems(*this, kRateControls, free && !DetectsRate(Stored<CanDecodeFields>()));
}

bool DecodeCan::OnPageCommand(int id, int notification)
{
    const auto selection = [this, id] { return Item<win::ComboBox>(id).Selection(); };
    if (id == IDC_CAN_SOURCE && notification == CBN_SELCHANGE)
        Edit([&](CanDecodeFields& f) { f.source = selection(); });
    else if (id == IDC_CAN_INPUT && notification == CBN_SELCHANGE)
        Edit([&](CanDecodeFields& f) { f.input = static_cast<CanInput>(selection()); });
    else if (id == IDC_CAN_RATE && (notification == CBN_SELCHANGE || notification == CBN_EDITCHANGE))
        OnDataRate(notification == CBN_EDITCHANGE);
    else if (notification != BN_CLICKED)
        return false;
    else if (id == IDC_CAN_AUTO_RATE)
        OnAutoDataRate();
    else if (id == IDC_CAN_NO_STUFFING)
        Edit([&](CanDecodeFields& f) { f.noBitStuffing = Item<win::Button>(id).IsChecked() ? 1 : 0; });
    else
        return false;
    return true;
}

void DecodeCan::OnDataRate(bool typed)
{
    // Only a typed rate is read back from the text, which rounds.
    Edit([&](CanDecodeFields& f) { f.bitRate = typed ? kRate.Typed(*this) : kRate.Chosen(*this); });
}

void DecodeCan::OnAutoDataRate()
{
    Edit([this](CanDecodeFields& f) { SetCanRateDetection(f, Item<win::Button>(IDC_CAN_AUTO_RATE).IsChecked()); });
    ShowFields();
}

void DecodeCan::OnDefault()
{
    Edit([this](CanDecodeFields& f) {
        f.source = 0;
        f.input = CanInput::Low;
        f.bitRate = kCanDefaultRate;
        f.noBitStuffing = 0;
        if (Block().sameAsTrigger == 0)
            f.thresholdUv = kCanDefaultThresholdUv;
    });
    ShowFields();
}

} // namespace kiv
