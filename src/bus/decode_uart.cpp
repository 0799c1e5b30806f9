#include "bus/decode_uart.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/uart_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr ThresholdSlider kThreshold{IDC_UART_THRESHOLD, IDC_UART_THRESHOLD_TEXT, -kUartThresholdLimitMv,
                                     kUartThresholdLimitMv};
constexpr std::array<ThresholdField<UartDecodeFields>, 1> kThresholds{{{&kThreshold, &UartDecodeFields::thresholdUv}}};
constexpr RateCombo kRate{IDC_UART_RATE, kUartRates, RateCombo::Style::Scaled};

constexpr std::array kStopBitNames = {"1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5"};
constexpr std::array kParityNames = {"None", "Odd", "Even", "Mark", "Space"};
constexpr std::array kPolarityNames = {"Idle High", "Idle Low"};

// The source, the threshold and the rate detection.
constexpr std::array kLineControls = {IDC_UART_SOURCE,       IDC_UART_THRESHOLD,      IDC_SOURCE_CAPTION,
                                      IDC_THRESHOLD_CAPTION, IDC_UART_THRESHOLD_TEXT, IDC_UART_AUTO_DETECT,
                                      IDC_UART_POLARITY};
// What a detected rate makes unnecessary.
constexpr std::array kFormatControls = {
    IDC_UART_RATE,         IDC_UART_DATA_BITS,         IDC_UART_STOP_BITS,         IDC_UART_PARITY,
    IDC_UART_RATE_CAPTION, IDC_UART_DATA_BITS_CAPTION, IDC_UART_STOP_BITS_CAPTION, IDC_UART_PARITY_CAPTION};
constexpr std::array kControls = {IDC_SAME_AS_TRIGGER,     IDC_COPY_TO_TRIGGER,        IDC_UART_SOURCE,
                                  IDC_UART_THRESHOLD,      IDC_UART_THRESHOLD_TEXT,    IDC_UART_AUTO_DETECT,
                                  IDC_UART_RATE,           IDC_UART_DATA_BITS,         IDC_UART_STOP_BITS,
                                  IDC_UART_PARITY,         IDC_UART_POLARITY,          IDC_DATA_FORMAT,
                                  IDC_PAGE_DEFAULT,        IDC_SOURCE_CAPTION,         IDC_THRESHOLD_CAPTION,
                                  IDC_UART_RATE_CAPTION,   IDC_UART_DATA_BITS_CAPTION, IDC_UART_STOP_BITS_CAPTION,
                                  IDC_UART_PARITY_CAPTION, IDC_UART_FORMAT_CAPTION};

} // namespace

DecodeUart::DecodeUart(Decode& decode)
    : FieldsPage(IDD_DECODE_UART, Bus::Uart, decode, kControls, kThresholds, {FollowUartTrigger})
{
}

void DecodeUart::OnCreated()
{
    FillSourceList(Item<win::ComboBox>(IDC_UART_SOURCE), TheInstrument().devices.ChannelCount());
    kRate.Fill(*this);
    const auto dataBits = Item<win::ComboBox>(IDC_UART_DATA_BITS);
    for (int bits = kUartMinDataBits; bits <= kUartMaxDataBits; ++bits)
        dataBits.Add(std::to_string(bits));
    Item<win::ComboBox>(IDC_UART_STOP_BITS).Fill(kStopBitNames);
    Item<win::ComboBox>(IDC_UART_PARITY).Fill(kParityNames);
    Item<win::ComboBox>(IDC_UART_POLARITY).Fill(kPolarityNames);
    Item<win::ComboBox>(IDC_DATA_FORMAT).Fill(kDataFormatNames);
    SetUpThresholds();
    FollowOnlyWhileTriggerIs(TriggerType::Uart);
    OnSameAsTrigger();
}

void DecodeUart::ShowFields()
{
    auto fields = Stored<UartDecodeFields>();
    RepairUartPage(fields, TheInstrument().devices.ChannelCount());
    SelectIndex(Item<win::ComboBox>(IDC_UART_SOURCE), fields.source);
    fields.thresholdUv = kThreshold.Show(*this, fields.thresholdUv);
    kRate.Show(*this, fields.bitRate);
    SelectIndex(Item<win::ComboBox>(IDC_UART_DATA_BITS), fields.dataBits - kUartMinDataBits);
    SelectIndex(Item<win::ComboBox>(IDC_UART_STOP_BITS), fields.stopBitsIndex);
    SelectIndex(Item<win::ComboBox>(IDC_UART_PARITY), static_cast<int>(fields.parity));
    SelectIndex(Item<win::ComboBox>(IDC_UART_POLARITY), fields.idleLow);
    SelectIndex(Item<win::ComboBox>(IDC_DATA_FORMAT), static_cast<int>(fields.format));
    Item<win::Button>(IDC_UART_AUTO_DETECT).Check(fields.autoDetect != 0);
    Store(fields);
    EnableControls();
}

// While the page follows the trigger, what the trigger decides is not the page's to change; a detected rate
// leaves the character format to the decoder.
void DecodeUart::EnableOwn(bool libraryPresent)
{
    const bool free = libraryPresent && Block().sameAsTrigger == 0;
    const bool detects = Item<win::Button>(IDC_UART_AUTO_DETECT).IsChecked();
    EnableItems(*this, kLineControls, free);
    EnableItems(*this, kFormatControls, free && !detects);
}

bool DecodeUart::OnPageCommand(int id, int notification)
{
    const auto selection = [this, id] { return Item<win::ComboBox>(id).Selection(); };
    if (notification == CBN_SELCHANGE)
    {
        switch (id)
        {
        case IDC_UART_SOURCE:
            Edit([&](UartDecodeFields& f) { f.source = selection(); });
            return true;
        case IDC_UART_RATE:
            Edit([&](UartDecodeFields& f) { f.bitRate = kRate.Chosen(*this); });
            return true;
        case IDC_UART_DATA_BITS:
            Edit([&](UartDecodeFields& f) { f.dataBits = selection() + kUartMinDataBits; });
            return true;
        case IDC_UART_STOP_BITS:
            Edit([&](UartDecodeFields& f) { f.stopBitsIndex = selection(); });
            return true;
        case IDC_UART_PARITY:
            Edit([&](UartDecodeFields& f) { f.parity = static_cast<UartParity>(selection()); });
            return true;
        case IDC_UART_POLARITY:
            Edit([&](UartDecodeFields& f) { f.idleLow = selection(); });
            return true;
        case IDC_DATA_FORMAT:
            Edit([&](UartDecodeFields& f) { f.format = static_cast<DataFormat>(selection()); });
            return true;
        default:
            return false;
        }
    }
    // A typed rate counts as well as a chosen one.
    if (id == IDC_UART_RATE && notification == CBN_EDITCHANGE)
    {
        Edit([&](UartDecodeFields& f) { f.bitRate = kRate.Typed(*this); });
        return true;
    }
    if (id != IDC_UART_AUTO_DETECT || notification != BN_CLICKED)
        return false;
    Edit([&](UartDecodeFields& f) { f.autoDetect = Item<win::Button>(id).IsChecked() ? 1 : 0; });
    EnableControls();
    return true;
}

void DecodeUart::OnCopyToTrigger()
{
    if (!CopyUartToTrigger(TheInstrument(), Stored<UartDecodeFields>()))
        ShowMessage("UART Trigger does NOT support Auto-Detected.", kProgramName, MB_ICONERROR);
}

void DecodeUart::OnDefault()
{
    StopFollowing();
    Edit([](UartDecodeFields& f) { SetUartPageDefaults(f); });
    ShowFields();
}

} // namespace kiv
