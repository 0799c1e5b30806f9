#include "bus/decode_profibus.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr int kThresholdLimitMv = 20'000;
constexpr std::int32_t kDefaultRate = 9600;
constexpr std::array<std::int32_t, 10> kRates = {9600,   19200,   45450,   93750,   187500,
                                                 500000, 1500000, 3000000, 6000000, 12000000};
constexpr ThresholdSlider kThreshold{IDC_PROFI_THRESHOLD, IDC_PROFI_THRESHOLD_TEXT, -kThresholdLimitMv,
                                     kThresholdLimitMv};
constexpr std::array<ThresholdField<ProfibusDecodeFields>, 1> kThresholds{
    {{&kThreshold, &ProfibusDecodeFields::thresholdUv}}};
constexpr RateCombo kRate{IDC_PROFI_RATE, kRates, RateCombo::Style::Scaled};
constexpr std::array kStartIds = {IDC_PROFI_START_LOW, IDC_PROFI_START_HIGH};
constexpr RadioGroup kStart{kStartIds};
// In the order of the stored flag: 0 LSB first.
constexpr std::array kOrderIds = {IDC_PROFI_LSB_FIRST, IDC_PROFI_MSB_FIRST};
constexpr RadioGroup kOrder{kOrderIds};

constexpr std::array kLineControls = {IDC_PROFI_SOURCE,      IDC_PROFI_THRESHOLD,      IDC_SOURCE_CAPTION,
                                      IDC_THRESHOLD_CAPTION, IDC_PROFI_THRESHOLD_TEXT, IDC_PROFI_AUTO_DETECT,
                                      IDC_PROFI_MSB_FIRST,   IDC_PROFI_LSB_FIRST};
constexpr std::array kRateControls = {IDC_PROFI_RATE, IDC_PROFI_RATE_CAPTION, IDC_PROFI_START_LOW,
                                      IDC_PROFI_START_HIGH};
constexpr std::array kControls = {IDC_PROFI_SOURCE,      IDC_PROFI_THRESHOLD,    IDC_PROFI_THRESHOLD_TEXT,
                                  IDC_PROFI_AUTO_DETECT, IDC_PROFI_RATE,         IDC_PROFI_START_LOW,
                                  IDC_PROFI_START_HIGH,  IDC_PROFI_MSB_FIRST,    IDC_PROFI_LSB_FIRST,
                                  IDC_DATA_FORMAT,       IDC_PAGE_DEFAULT,       IDC_SOURCE_CAPTION,
                                  IDC_THRESHOLD_CAPTION, IDC_PROFI_RATE_CAPTION, IDC_PROFI_FORMAT_CAPTION};

} // namespace

DecodeProfiBus::DecodeProfiBus(Decode& decode)
    : FieldsPage(IDD_DECODE_PROFIBUS, Bus::Profibus, decode, kControls, kThresholds)
{
}

void DecodeProfiBus::OnCreated()
{
    FillSourceList(Item<win::ComboBox>(IDC_PROFI_SOURCE), TheInstrument().devices.ChannelCount());
    kRate.Fill(*this);
    Item<win::ComboBox>(IDC_DATA_FORMAT).Fill(kDataFormatNames);
    SetUpThresholds();
    Item<win::Button>(IDC_SAME_AS_TRIGGER).Check(Block().sameAsTrigger != 0);
    ShowFields();
}

void DecodeProfiBus::ShowFields()
{
    auto fields = Stored<ProfibusDecodeFields>();
    if (fields.source < 0 || fields.source >= TheInstrument().devices.ChannelCount())
        fields.source = 0;
    SelectIndex(Item<win::ComboBox>(IDC_PROFI_SOURCE), fields.source);
    fields.thresholdUv = kThreshold.Show(*this, fields.thresholdUv);
    if (fields.bitRate <= 0)
        fields.bitRate = kDefaultRate;
    kRate.Show(*this, fields.bitRate);
    kStart.Check(*this, fields.startBitHigh != 0 ? 1 : 0);
    kOrder.Check(*this, fields.msbFirst != 0 ? 1 : 0);
    Item<win::Button>(IDC_PROFI_AUTO_DETECT).Check(fields.autoDetect != 0);
    if (fields.format < DataFormat::Hex || fields.format > DataFormat::Ascii)
        fields.format = DataFormat::Hex;
    SelectIndex(Item<win::ComboBox>(IDC_DATA_FORMAT), static_cast<int>(fields.format));
    Store(fields);
    EnableControls();
}

// A block that follows the trigger (only a settings file can ask for that) leaves the line to the trigger; a
// detected rate needs neither the rate nor the start bit.
void DecodeProfiBus::EnableOwn(bool libraryPresent)
{
    const bool free = libraryPresent && Block().sameAsTrigger == 0;
    EnableItems(*this, kLineControls, free);
    EnableItems(*this, kRateControls, free && !Item<win::Button>(IDC_PROFI_AUTO_DETECT).IsChecked());
}

bool DecodeProfiBus::OnPageCommand(int id, int notification)
{
    const auto selection = [this, id] { return Item<win::ComboBox>(id).Selection(); };
    if (id == IDC_PROFI_SOURCE && notification == CBN_SELCHANGE)
        Edit([&](ProfibusDecodeFields& f) { f.source = selection(); });
    // An entry stores its own rate, which its text only rounds; a typed rate is read as typed.
    else if (id == IDC_PROFI_RATE && notification == CBN_SELCHANGE)
        Edit([&](ProfibusDecodeFields& f) { f.bitRate = kRate.Chosen(*this); });
    else if (id == IDC_PROFI_RATE && notification == CBN_EDITCHANGE)
        Edit([&](ProfibusDecodeFields& f) { f.bitRate = kRate.Typed(*this); });
    else if (id == IDC_DATA_FORMAT && notification == CBN_SELCHANGE)
        Edit([&](ProfibusDecodeFields& f) { f.format = static_cast<DataFormat>(selection()); });
    else if (notification != BN_CLICKED)
        return false;
    else if (kStart.OnClicked(*this, id))
        Edit([&](ProfibusDecodeFields& f) { f.startBitHigh = kStart.Checked(*this); });
    else if (kOrder.OnClicked(*this, id))
        Edit([&](ProfibusDecodeFields& f) { f.msbFirst = kOrder.Checked(*this); });
    else if (id == IDC_PROFI_AUTO_DETECT)
    {
        Edit([&](ProfibusDecodeFields& f) { f.autoDetect = Item<win::Button>(id).IsChecked() ? 1 : 0; });
        EnableControls();
    }
    else
        return false;
    return true;
}

void DecodeProfiBus::OnDefault()
{
    StopFollowing();
    Edit([](ProfibusDecodeFields& f) {
        f.source = 0;
        f.bitRate = kDefaultRate;
        f.startBitHigh = 1;
        f.msbFirst = 0;
        f.format = DataFormat::Hex;
        f.autoDetect = 0;
    });
    ShowFields();
}

} // namespace kiv
