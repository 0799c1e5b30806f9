#include "bus/tr_uart.h"

#include "base/parse.h"
#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/uart_rules.h"

namespace kiv
{
namespace
{

constexpr RateCombo kRate{IDC_TR_UART_RATE, kUartRates, RateCombo::Style::Plain};
constexpr std::array kStopBitNames = {"1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5"};
constexpr std::array kParityNames = {"None", "Odd", "Even", "Mark", "Space"};
constexpr std::array kPolarityNames = {"Idle High", "Idle Low"};
constexpr std::array kConditionNames = {"Data occured at any poistion", "Data occured after Break + Bypass", "Break",
                                        "Every Start Bit", "Parity Error"};
constexpr std::array kBypassControls = {IDC_TR_UART_BYPASS_CAPTION, IDC_TR_UART_BYPASS, IDC_TR_UART_BYPASS_SPIN};

} // namespace

TrUart::TrUart(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_UART, Bus::Uart, context, {IDC_TRIGGER_DEFAULT, IDC_DECODE_SETUP})
{
}

void TrUart::FillLists()
{
    kRate.Fill(*this);
    const auto dataBits = Item<win::ComboBox>(IDC_TR_UART_DATA_BITS);
    for (int bits = kUartMinDataBits; bits <= kUartMaxDataBits; ++bits)
        dataBits.Add(std::to_string(bits));
    Item<win::ComboBox>(IDC_TR_UART_STOP_BITS).Fill(kStopBitNames);
    Item<win::ComboBox>(IDC_TR_UART_PARITY).Fill(kParityNames);
    Item<win::ComboBox>(IDC_TR_UART_POLARITY).Fill(kPolarityNames);
    Item<win::ComboBox>(IDC_TR_UART_CONDITION).Fill(kConditionNames);
    const auto spin = Item<win::Spin>(IDC_TR_UART_BYPASS_SPIN);
    spin.Send(UDM_SETBUDDY, Item(IDC_TR_UART_BYPASS).Hwnd());
    spin.SetRange(0, kUartMaxBypass);
    spin.SetPosition(0);
    Item<win::Edit>(IDC_TR_UART_BYPASS).LimitLength(3);
}

void TrUart::LoadSettings()
{
    UartTrigger& uart = Trigger().uart;
    RepairUartTrigger(uart);
    kRate.Show(*this, uart.bitRate == 0 ? kUartDefaultRate : uart.bitRate.Get());
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_DATA_BITS), uart.dataBits - kUartMinDataBits);
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_STOP_BITS), uart.stopBitsIndex);
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_PARITY), static_cast<int>(uart.parity.Get()));
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_POLARITY), uart.idleLow);
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_CONDITION), static_cast<int>(uart.condition.Get()));
    Item<win::Spin>(IDC_TR_UART_BYPASS_SPIN).SetPosition(uart.bypass);
    Item(IDC_TR_UART_BYPASS).SetText(std::to_string(uart.bypass));
    Item(IDC_TR_UART_DATA).SetText(FormatDataString(UartTriggerItems(uart), uart.dataBits));
    EnableBypass();
}

void TrUart::StoreSettings()
{
    UartTrigger& uart = Trigger().uart;
    const auto selection = [this](int id) { return std::max(Item<win::ComboBox>(id).Selection(), 0); };
    uart.bitRate = kRate.Typed(*this);
    uart.dataBits = selection(IDC_TR_UART_DATA_BITS) + kUartMinDataBits;
    uart.parity = static_cast<UartParity>(selection(IDC_TR_UART_PARITY));
    uart.stopBitsIndex = selection(IDC_TR_UART_STOP_BITS);
    uart.idleLow = selection(IDC_TR_UART_POLARITY);
    uart.condition = static_cast<UartCondition>(selection(IDC_TR_UART_CONDITION));
    const std::int64_t bypass = ParseInt(Item(IDC_TR_UART_BYPASS).Text()).value_or(0);
    uart.bypass = static_cast<std::int32_t>(std::clamp<std::int64_t>(bypass, 0, kUartMaxBypass));
    SetUartTriggerItems(uart, ParseDataString(Item(IDC_TR_UART_DATA).Text(), uart.dataBits));
}

void TrUart::Default()
{
    kRate.Show(*this, kUartDefaultRate);
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_DATA_BITS), kUartDefaultDataBits - kUartMinDataBits);
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_PARITY), 0);
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_STOP_BITS), 0);
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_POLARITY), 0);
    SelectIndex(Item<win::ComboBox>(IDC_TR_UART_CONDITION), 0);
    Item(IDC_TR_UART_DATA).SetText("XXh");
    EnableBypass();
}

bool TrUart::OnDialogCommand(int id, int notification)
{
    if (id != IDC_TR_UART_CONDITION || notification != CBN_SELCHANGE)
        return false;
    EnableBypass();
    return true;
}

// Only the condition "after Break + Bypass" skips characters.
void TrUart::EnableBypass() const
{
    const bool skips =
        Item<win::ComboBox>(IDC_TR_UART_CONDITION).Selection() == static_cast<int>(UartCondition::DataAfterBreak);
    EnableItems(*this, kBypassControls, skips);
}

} // namespace kiv
