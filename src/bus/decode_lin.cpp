#include "bus/decode_lin.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/lin_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr std::array<std::int32_t, kLinRates.size() + 1> kPageRates = {0,    300,  600,   1200,  2400,
                                                                       4800, 9600, 10400, 19200, 20000};
constexpr ThresholdSlider kThreshold{IDC_LIN_THRESHOLD, IDC_LIN_THRESHOLD_TEXT, 0, kLinThresholdHighestMv};
constexpr std::array<ThresholdField<LinDecodeFields>, 1> kThresholds{{{&kThreshold, &LinDecodeFields::thresholdUv}}};
constexpr RateCombo kRate{IDC_LIN_RATE, kPageRates, RateCombo::Style::PlainOrAuto};
constexpr std::array kVersionNames = {"LIN 1.2", "LIN 2.0", "LIN2.1"};
constexpr std::array kChecksumNames = {"Classic", "Enhanced"};

// What the trigger decides while the page follows it, and what is the page's own.
constexpr std::array kFollowedControls = {IDC_LIN_SOURCE,        IDC_SOURCE_CAPTION,      IDC_LIN_THRESHOLD,
                                          IDC_THRESHOLD_CAPTION, IDC_LIN_THRESHOLD_TEXT,  IDC_LIN_RATE,
                                          IDC_LIN_RATE_CAPTION,  IDC_LIN_VERSION,         IDC_LIN_VERSION_CAPTION,
                                          IDC_LIN_CHECKSUM,      IDC_LIN_CHECKSUM_CAPTION};
constexpr std::array kControls = {IDC_SAME_AS_TRIGGER, IDC_LIN_RATE_CAPTION,    IDC_LIN_RATE,
                                  IDC_LIN_SOURCE,      IDC_SOURCE_CAPTION,      IDC_THRESHOLD_CAPTION,
                                  IDC_LIN_THRESHOLD,   IDC_LIN_THRESHOLD_TEXT,  IDC_COPY_TO_TRIGGER,
                                  IDC_PAGE_DEFAULT,    IDC_LABEL_NAME,          IDC_LIN_VERSION,
                                  IDC_LIN_CHECKSUM,    IDC_LIN_VERSION_CAPTION, IDC_LIN_CHECKSUM_CAPTION};

} // namespace

// "Copy Settings To Trigger" has nothing to copy: the LIN trigger takes its line from the TRIGGER page.
DecodeLin::DecodeLin(Decode& decode)
    : FieldsPage(IDD_DECODE_LIN, Bus::Lin, decode, kControls, kThresholds, {FollowLinTrigger})
{
}

void DecodeLin::OnCreated()
{
    FillSourceList(Item<win::ComboBox>(IDC_LIN_SOURCE), TheInstrument().devices.ChannelCount());
    kRate.Fill(*this);
    Item<win::ComboBox>(IDC_LIN_VERSION).Fill(kVersionNames);
    Item<win::ComboBox>(IDC_LIN_CHECKSUM).Fill(kChecksumNames);
    SetUpThresholds();
    FollowOnlyWhileTriggerIs(TriggerType::Lin);
    OnSameAsTrigger();
}

void DecodeLin::ShowFields()
{
    auto fields = Stored<LinDecodeFields>();
    RepairLinPage(fields, TheInstrument().devices.ChannelCount());
    SelectIndex(Item<win::ComboBox>(IDC_LIN_SOURCE), fields.source);
    fields.thresholdUv = kThreshold.Show(*this, fields.thresholdUv);
    SelectIndex(Item<win::ComboBox>(IDC_LIN_VERSION), static_cast<int>(fields.version));
    SelectIndex(Item<win::ComboBox>(IDC_LIN_CHECKSUM), static_cast<int>(fields.checksum));
    kRate.Show(*this, fields.bitRate);
    Store(fields);
    EnableControls();
}

void DecodeLin::EnableOwn(bool libraryPresent)
{
    EnableItems(*this, kFollowedControls, libraryPresent && Block().sameAsTrigger == 0);
}

bool DecodeLin::OnPageCommand(int id, int notification)
{
    const auto selection = [this, id] { return Item<win::ComboBox>(id).Selection(); };
    if (id == IDC_LIN_SOURCE && notification == CBN_SELCHANGE)
        Edit([&](LinDecodeFields& f) { f.source = selection(); });
    else if (id == IDC_LIN_RATE && notification == CBN_SELCHANGE)
        Edit([&](LinDecodeFields& f) { f.bitRate = kRate.Chosen(*this); });
    else if (id == IDC_LIN_RATE && notification == CBN_EDITCHANGE)
        Edit([&](LinDecodeFields& f) { f.bitRate = kRate.Typed(*this); });
    else if (id == IDC_LIN_VERSION && notification == CBN_SELCHANGE)
        Edit([&](LinDecodeFields& f) { f.version = static_cast<LinVersion>(selection()); });
    else if (id == IDC_LIN_CHECKSUM && notification == CBN_SELCHANGE)
        Edit([&](LinDecodeFields& f) { f.checksum = static_cast<LinChecksum>(selection()); });
    else
        return false;
    return true;
}

void DecodeLin::OnDefault()
{
    Edit([this](LinDecodeFields& f) {
        f.source = 0;
        f.version = LinVersion::V1_2;
        f.checksum = LinChecksum::Classic;
        f.bitRate = 0;
        if (Block().sameAsTrigger == 0)
            f.thresholdUv = kLinDefaultThresholdUv;
    });
    ShowFields();
}

} // namespace kiv
