#include "bus/decode_usb11.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/usb_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr ThresholdSlider kPlus{IDC_USB_PLUS_THRESHOLD, IDC_USB_PLUS_TEXT, 0, kUsbThresholdHighestMv};
constexpr ThresholdSlider kMinus{IDC_USB_MINUS_THRESHOLD, IDC_USB_MINUS_TEXT, 0, kUsbThresholdHighestMv};
constexpr std::array<ThresholdField<UsbDecodeFields>, 2> kThresholds{
    {{&kPlus, &UsbDecodeFields::dPlusThresholdUv}, {&kMinus, &UsbDecodeFields::dMinusThresholdUv}}};
constexpr std::array kSpeedNames = {"Low Speed", "Full Speed", "Auto Detect"};
constexpr std::array kReportNames = {"8 Bytes", "16 Bytes"};
constexpr std::array kPidNames = {"SOF", "SETUP", "IN", "OUT", "DATA0", "DATA1", "ACK", "NACK", "STALL", "PRE"};
// What the trigger decides while the page follows it. "Same as Trigger Settings." is greyed by EnableOwn alone.
constexpr std::array kLineControls = {
    IDC_USB_PLUS,       IDC_USB_MINUS,         IDC_USB_PLUS_THRESHOLD, IDC_USB_MINUS_THRESHOLD,
    IDC_SOURCE_CAPTION, IDC_THRESHOLD_CAPTION, IDC_USB_PLUS_CAPTION,   IDC_USB_MINUS_CAPTION,
    IDC_USB_PLUS_TEXT,  IDC_USB_MINUS_TEXT,    IDC_USB_SPEED_CAPTION,  IDC_USB_SPEED};
constexpr std::array kControls = {IDC_USB_PLUS_CAPTION,   IDC_USB_MINUS_CAPTION,   IDC_USB_PLUS,
                                  IDC_USB_MINUS,          IDC_SOURCE_CAPTION,      IDC_THRESHOLD_CAPTION,
                                  IDC_USB_PLUS_THRESHOLD, IDC_USB_MINUS_THRESHOLD, IDC_I2C_FORMAT_CAPTION,
                                  IDC_DATA_FORMAT,        IDC_LABEL_NAME,          IDC_USB_PLUS_TEXT,
                                  IDC_USB_MINUS_TEXT,     IDC_COPY_TO_TRIGGER,     IDC_PAGE_DEFAULT,
                                  IDC_USB_SPEED_CAPTION,  IDC_USB_SPEED,           IDC_USB_REPORT_CAPTION,
                                  IDC_USB_REPORT,         IDC_USB_PID_CAPTION,     IDC_USB_PID};

bool TriggersOnUsb(const Instrument& instrument)
{
    return instrument.KvTrig.type == TriggerType::Usb;
}

} // namespace

DecodeUSB11::DecodeUSB11(Decode& decode)
    : FieldsPage(IDD_DECODE_USB, Bus::Usb, decode, kControls, kThresholds, {FollowUsbTrigger, CopyUsbToTrigger})
{
}

// A block that was never stored gets its defaults at once, shown or not.
void DecodeUSB11::OnCreated()
{
    const int channels = TheInstrument().devices.ChannelCount();
    FillSourceList(Item<win::ComboBox>(IDC_USB_PLUS), channels);
    FillSourceList(Item<win::ComboBox>(IDC_USB_MINUS), channels);
    Item<win::ComboBox>(IDC_DATA_FORMAT).Fill(kDataFormatNames);
    Item<win::ComboBox>(IDC_USB_SPEED).Fill(kSpeedNames);
    Item<win::ComboBox>(IDC_USB_PID).Fill(kPidNames);
    Item<win::ComboBox>(IDC_USB_REPORT).Fill(kReportNames);
    SetUpThresholds();
    FollowOnlyWhileTriggerIs(TriggerType::Usb);
    if (Stored<UsbDecodeFields>().initialised == 0)
    {
        // No data format is chosen until the user picks one; the decoder then writes hex.
        Edit([](UsbDecodeFields& f) { f.format = DataFormat::Unset; });
        OnDefault();
    }
    else
        OnSameAsTrigger();
}

void DecodeUSB11::OnShown()
{
    FollowAgain(TriggerType::Usb);
    ShowFields();
}

void DecodeUSB11::OnHidden()
{
    MarkBlock();
    Edit([](UsbDecodeFields& f) { f.initialised = 1; });
}

void DecodeUSB11::ShowFields()
{
    auto fields = Stored<UsbDecodeFields>();
    RepairUsbPage(fields, TheInstrument().devices.ChannelCount());
    Item<win::Button>(IDC_SAME_AS_TRIGGER).Check(Block().sameAsTrigger != 0);
    SelectIndex(Item<win::ComboBox>(IDC_USB_PLUS), fields.dPlusSource);
    SelectIndex(Item<win::ComboBox>(IDC_USB_MINUS), fields.dMinusSource);
    fields.dPlusThresholdUv = kPlus.Show(*this, fields.dPlusThresholdUv);
    fields.dMinusThresholdUv = kMinus.Show(*this, fields.dMinusThresholdUv);
    SelectIndex(Item<win::ComboBox>(IDC_USB_SPEED), static_cast<int>(fields.speed));
    SelectIndex(Item<win::ComboBox>(IDC_USB_REPORT), static_cast<int>(fields.reportFormat));
    SelectIndex(Item<win::ComboBox>(IDC_USB_PID), static_cast<int>(fields.markedPid));
    SelectIndex(Item<win::ComboBox>(IDC_DATA_FORMAT), static_cast<int>(fields.format));
    Store(fields);
    EnableControls();
}

void DecodeUSB11::EnableOwn(bool libraryPresent)
{
    UpdateEnables(libraryPresent);
}

void DecodeUSB11::UpdateEnables(bool libraryPresent)
{
    EnableItems(*this, kLineControls, libraryPresent && Block().sameAsTrigger == 0);
    Item(IDC_SAME_AS_TRIGGER).Enable(libraryPresent && TriggersOnUsb(TheInstrument()));
}

bool DecodeUSB11::OnPageCommand(int id, int notification)
{
    if (notification == CBN_SELCHANGE)
    {
        const int selection = Item<win::ComboBox>(id).Selection();
        const int last = Item<win::ComboBox>(id).Count() - 1;
        switch (id)
        {
        case IDC_USB_PLUS:
            OnDPlusSource(selection, last);
            return true;
        case IDC_USB_MINUS:
            OnDMinusSource(selection);
            return true;
        case IDC_USB_SPEED:
            Edit([&](UsbDecodeFields& f) { f.speed = static_cast<UsbSpeed>(selection); });
            return true;
        case IDC_USB_REPORT:
            Edit([&](UsbDecodeFields& f) { f.reportFormat = static_cast<UsbReportFormat>(selection); });
            return true;
        case IDC_USB_PID:
            Edit([&](UsbDecodeFields& f) { f.markedPid = static_cast<UsbMarkedPid>(selection); });
            return true;
        case IDC_DATA_FORMAT:
            Edit([&](UsbDecodeFields& f) { f.format = static_cast<DataFormat>(selection); });
            return true;
        default:
            return false;
        }
    }
    return false;
}

// The two lines never share a channel: the other one steps aside, within the list.
void DecodeUSB11::OnDPlusSource(int selection, int last)
{
    Edit([&](UsbDecodeFields& f) {
        f.dPlusSource = selection;
        if (f.dMinusSource == selection)
            f.dMinusSource = selection == last ? selection - 1 : selection + 1;
        SelectIndex(Item<win::ComboBox>(IDC_USB_MINUS), f.dMinusSource);
    });
}

void DecodeUSB11::OnDMinusSource(int selection)
{
    Edit([&](UsbDecodeFields& f) {
        f.dMinusSource = selection;
        if (f.dPlusSource == selection)
            f.dPlusSource = selection == 0 ? 1 : selection - 1;
        SelectIndex(Item<win::ComboBox>(IDC_USB_PLUS), f.dPlusSource);
    });
}

void DecodeUSB11::OnDefault()
{
    StopFollowing();
    Edit([](UsbDecodeFields& f) { SetUsbPageDefaults(f); });
    MarkBlock();
    ShowFields();
}

} // namespace kiv
