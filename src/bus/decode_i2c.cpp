#include "bus/decode_i2c.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/i2c_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr ThresholdSlider kSclThreshold{IDC_I2C_SCL_THRESHOLD, IDC_I2C_SCL_THRESHOLD_TEXT, 0, kI2cThresholdHighestMv};
constexpr ThresholdSlider kSdaThreshold{IDC_I2C_SDA_THRESHOLD, IDC_I2C_SDA_THRESHOLD_TEXT, 0, kI2cThresholdHighestMv};
constexpr std::array<ThresholdField<I2cDecodeFields>, 2> kThresholds{
    {{&kSclThreshold, &I2cDecodeFields::sclThresholdUv}, {&kSdaThreshold, &I2cDecodeFields::sdaThresholdUv}}};
constexpr std::array kWidthIds = {IDC_I2C_7_BITS, IDC_I2C_8_BITS, IDC_I2C_10_BITS};
constexpr RadioGroup kWidth{kWidthIds};

// What the trigger decides while the page follows it. "Same as Trigger Settings." is greyed by EnableOwn alone:
// greying it just after enabling it leaves it undrawn on some systems.
constexpr std::array kLineControls = {IDC_I2C_SCL,
                                      IDC_I2C_SDA,
                                      IDC_I2C_SCL_THRESHOLD,
                                      IDC_I2C_SDA_THRESHOLD,
                                      IDC_SOURCE_CAPTION,
                                      IDC_THRESHOLD_CAPTION,
                                      IDC_I2C_SCL_CAPTION,
                                      IDC_I2C_SDA_CAPTION,
                                      IDC_I2C_SCL_THRESHOLD_TEXT,
                                      IDC_I2C_SDA_THRESHOLD_TEXT,
                                      IDC_I2C_7_BITS,
                                      IDC_I2C_8_BITS,
                                      IDC_I2C_10_BITS};
constexpr std::array kControls = {IDC_I2C_7_BITS,
                                  IDC_I2C_10_BITS,
                                  IDC_I2C_SCL_CAPTION,
                                  IDC_I2C_SDA_CAPTION,
                                  IDC_I2C_SCL,
                                  IDC_I2C_SDA,
                                  IDC_SOURCE_CAPTION,
                                  IDC_THRESHOLD_CAPTION,
                                  IDC_I2C_SCL_THRESHOLD,
                                  IDC_I2C_SDA_THRESHOLD,
                                  IDC_I2C_FORMAT_CAPTION,
                                  IDC_DATA_FORMAT,
                                  IDC_LABEL_NAME,
                                  IDC_I2C_SCL_THRESHOLD_TEXT,
                                  IDC_I2C_SDA_THRESHOLD_TEXT,
                                  IDC_I2C_8_BITS,
                                  IDC_COPY_TO_TRIGGER,
                                  IDC_PAGE_DEFAULT};

bool TriggersOnI2c(const Instrument& instrument)
{
    return instrument.KvTrig.type == TriggerType::I2c;
}

} // namespace

DecodeI2C::DecodeI2C(Decode& decode)
    : FieldsPage(IDD_DECODE_I2C, Bus::I2c, decode, kControls, kThresholds, {FollowI2cTrigger, CopyI2cToTrigger})
{
}

void DecodeI2C::OnCreated()
{
    const int channels = TheInstrument().devices.ChannelCount();
    FillSourceList(Item<win::ComboBox>(IDC_I2C_SCL), channels);
    FillSourceList(Item<win::ComboBox>(IDC_I2C_SDA), channels);
    Item<win::ComboBox>(IDC_DATA_FORMAT).Fill(kDataFormatNames);
    SetUpThresholds();
    FollowOnlyWhileTriggerIs(TriggerType::I2c);
    OnSameAsTrigger();
}

void DecodeI2C::ShowFields()
{
    auto fields = Stored<I2cDecodeFields>();
    RepairI2cPage(fields, TheInstrument().devices.ChannelCount());
    Item<win::Button>(IDC_SAME_AS_TRIGGER).Check(Block().sameAsTrigger != 0);
    ShowSources(fields.sclSource, fields.sdaSource);
    fields.sclThresholdUv = kSclThreshold.Show(*this, fields.sclThresholdUv);
    fields.sdaThresholdUv = kSdaThreshold.Show(*this, fields.sdaThresholdUv);
    kWidth.Check(*this, static_cast<int>(fields.addressMode));
    SelectIndex(Item<win::ComboBox>(IDC_DATA_FORMAT), static_cast<int>(fields.format));
    Store(fields);
    EnableControls();
}

void DecodeI2C::OnShown()
{
    FollowAgain(TriggerType::I2c);
    ShowFields();
}

void DecodeI2C::OnHidden()
{
    MarkBlock();
    Edit([this](I2cDecodeFields& f) {
        f.format = static_cast<DataFormat>(Item<win::ComboBox>(IDC_DATA_FORMAT).Selection());
        f.addressMode = static_cast<I2cAddressMode>(std::max(kWidth.Checked(*this), 0));
    });
}

void DecodeI2C::EnableOwn(bool libraryPresent)
{
    EnableItems(*this, kLineControls, libraryPresent && Block().sameAsTrigger == 0);
    Item(IDC_SAME_AS_TRIGGER).Enable(libraryPresent && TriggersOnI2c(TheInstrument()));
}

void DecodeI2C::ShowSources(std::int32_t scl, std::int32_t sda) const
{
    SelectIndex(Item<win::ComboBox>(IDC_I2C_SCL), scl);
    SelectIndex(Item<win::ComboBox>(IDC_I2C_SDA), sda);
}

// The two lines cannot share a channel: the one not chosen moves off.
void DecodeI2C::OnSourceChosen(int id)
{
    Edit([this, id](I2cDecodeFields& f) {
        if (id == IDC_I2C_SCL)
        {
            f.sclSource = Item<win::ComboBox>(IDC_I2C_SCL).Selection();
            f.sdaSource = SeparatedI2cSource(f.sclSource, f.sdaSource);
        }
        else
        {
            f.sdaSource = Item<win::ComboBox>(IDC_I2C_SDA).Selection();
            f.sclSource = SeparatedI2cSource(f.sdaSource, f.sclSource);
        }
        ShowSources(f.sclSource, f.sdaSource);
    });
}

bool DecodeI2C::OnPageCommand(int id, int notification)
{
    if (notification == CBN_SELCHANGE && (id == IDC_I2C_SCL || id == IDC_I2C_SDA))
        OnSourceChosen(id);
    else if (notification == CBN_SELCHANGE && id == IDC_DATA_FORMAT)
        Edit([this](I2cDecodeFields& f) {
            f.format = static_cast<DataFormat>(Item<win::ComboBox>(IDC_DATA_FORMAT).Selection());
        });
    else if (notification != BN_CLICKED)
        return false;
    else if (kWidth.OnClicked(*this, id))
        Edit([this](I2cDecodeFields& f) { f.addressMode = static_cast<I2cAddressMode>(kWidth.Checked(*this)); });
    else
        return false;
    return true;
}

void DecodeI2C::OnDefault()
{
    StopFollowing();
    Edit([](I2cDecodeFields& f) {
        f.sclSource = 0;
        f.sdaSource = 1;
        f.sclThresholdUv = kI2cDefaultThresholdUv;
        f.sdaThresholdUv = kI2cDefaultThresholdUv;
        f.addressMode = I2cAddressMode::Bits7;
    });
    ShowFields();
}

} // namespace kiv
