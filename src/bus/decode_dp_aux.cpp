#include "bus/decode_dp_aux.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr int kThresholdLimitMv = 5000;
constexpr std::int64_t kDefaultThresholdUv = 1'600'000;
constexpr ThresholdSlider kThreshold{IDC_DP_AUX_THRESHOLD, IDC_DP_AUX_THRESHOLD_TEXT, -kThresholdLimitMv,
                                     kThresholdLimitMv};
constexpr std::array<ThresholdField<DpAuxDecodeFields>, 1> kThresholds{
    {{&kThreshold, &DpAuxDecodeFields::thresholdUv}}};
// "Same as Trigger Settings." and "Copy Settings To Trigger" are there as on the other pages, but do nothing: the
// bus has no trigger to follow or to fill.
constexpr std::array kControls = {IDC_DP_AUX_LINE_CAPTION,   IDC_DP_AUX_SOURCE,    IDC_SOURCE_CAPTION,
                                  IDC_THRESHOLD_CAPTION,     IDC_DP_AUX_THRESHOLD, IDC_I2C_FORMAT_CAPTION,
                                  IDC_DATA_FORMAT,           IDC_SAME_AS_TRIGGER,  IDC_LABEL_NAME,
                                  IDC_DP_AUX_THRESHOLD_TEXT, IDC_COPY_TO_TRIGGER,  IDC_PAGE_DEFAULT};

} // namespace

DecodeDpAux::DecodeDpAux(Decode& decode) : FieldsPage(IDD_DECODE_DP_AUX, Bus::DpAux, decode, kControls, kThresholds) {}

// A block that was never stored gets its defaults at once, shown or not.
void DecodeDpAux::OnCreated()
{
    FillSourceList(Item<win::ComboBox>(IDC_DP_AUX_SOURCE), TheInstrument().devices.ChannelCount());
    Item<win::ComboBox>(IDC_DATA_FORMAT).Fill(kDataFormatNames);
    SetUpThresholds();
    if (Stored<DpAuxDecodeFields>().initialised == 0)
        OnDefault();
}

void DecodeDpAux::OnShown()
{
    auto fields = Stored<DpAuxDecodeFields>();
    Item<win::Button>(IDC_SAME_AS_TRIGGER).Check(false);
    SelectIndex(Item<win::ComboBox>(IDC_DP_AUX_SOURCE), fields.source);
    SelectIndex(Item<win::ComboBox>(IDC_DATA_FORMAT), static_cast<int>(fields.format));
    fields.thresholdUv = kThreshold.Show(*this, fields.thresholdUv);
    Store(fields);
}

void DecodeDpAux::OnHidden()
{
    StoreAll();
}

void DecodeDpAux::StoreAll()
{
    MarkBlock();
    Edit([this](DpAuxDecodeFields& f) {
        f.format = static_cast<DataFormat>(Item<win::ComboBox>(IDC_DATA_FORMAT).Selection());
        f.source = std::max(Item<win::ComboBox>(IDC_DP_AUX_SOURCE).Selection(), 0);
        f.thresholdUv = kThreshold.Read(*this);
        f.initialised = 1;
    });
}

void DecodeDpAux::OnDefault()
{
    Item<win::Button>(IDC_SAME_AS_TRIGGER).Check(false);
    SelectIndex(Item<win::ComboBox>(IDC_DP_AUX_SOURCE), 0);
    kThreshold.Show(*this, kDefaultThresholdUv);
    StoreAll();
    EnableControls();
}

bool DecodeDpAux::OnPageCommand(int id, int notification)
{
    const auto selection = [this, id] { return Item<win::ComboBox>(id).Selection(); };
    if (id == IDC_DP_AUX_SOURCE && notification == CBN_SELCHANGE)
        Edit([&](DpAuxDecodeFields& f) { f.source = selection(); });
    else if (id == IDC_DATA_FORMAT && notification == CBN_SELCHANGE)
        Edit([&](DpAuxDecodeFields& f) { f.format = static_cast<DataFormat>(selection()); });
    else
        return false;
    return true;
}

} // namespace kiv
