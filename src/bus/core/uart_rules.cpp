#include "bus/core/uart_rules.h"

#include "bus/core/bus_dialog_rules.h"
#include "instrument/instrument.h"

#include <algorithm>

namespace kiv
{
namespace
{

bool IsIndex(std::int32_t value, int count)
{
    return value >= 0 && value < count;
}

template <class Enum>
Enum IndexOr(Enum value, int count, Enum fallback)
{
    return IsIndex(static_cast<std::int32_t>(value), count) ? value : fallback;
}

std::int32_t DataBitsOr8(std::int32_t dataBits)
{
    return dataBits >= kUartMinDataBits && dataBits <= kUartMaxDataBits ? dataBits : kUartDefaultDataBits;
}

std::int32_t AsFlag(std::int32_t value)
{
    return value != 0 ? 1 : 0;
}

} // namespace

int UartRateIndex(std::int32_t bitsPerSecond)
{
    const auto found = std::ranges::find(kUartRates, bitsPerSecond);
    return found == kUartRates.end() ? -1 : static_cast<int>(found - kUartRates.begin());
}

void RepairUartPage(UartDecodeFields& page, int channelCount)
{
    if (page.source < 0 || page.source > channelCount)
        page.source = 0;
    if (page.bitRate <= 0)
        page.bitRate = kUartDefaultRate;
    page.dataBits = DataBitsOr8(page.dataBits);
    page.stopBitsIndex = IsIndex(page.stopBitsIndex, kUartStopBitChoices) ? page.stopBitsIndex : 0;
    page.parity = IndexOr(page.parity, kUartParityChoices, UartParity::None);
    page.format = IndexOr(page.format, 4, DataFormat::Hex);
    page.idleLow = AsFlag(page.idleLow);
    page.autoDetect = AsFlag(page.autoDetect);
    page.thresholdUv =
        std::int64_t{SliderMillivolts(page.thresholdUv, -kUartThresholdLimitMv, kUartThresholdLimitMv)} * 1000;
}

void SetUartPageDefaults(UartDecodeFields& page)
{
    page.source = 0;
    page.bitRate = kUartDefaultRate;
    page.dataBits = kUartDefaultDataBits;
    page.stopBitsIndex = 0;
    page.parity = UartParity::None;
    page.idleLow = 0;
    page.format = DataFormat::Hex;
    page.autoDetect = 0;
}

void FollowUartTrigger(const Instrument& instrument, UartDecodeFields& page)
{
    const TriggerLine line = FollowTriggerLine(instrument, kUartExternalThresholdUv);
    page.source = line.source;
    page.thresholdUv = line.thresholdUv;
    const UartTrigger& trigger = instrument.KvTrig.uart;
    page.autoDetect = 0;
    page.bitRate = trigger.bitRate;
    page.dataBits = trigger.dataBits;
    page.stopBitsIndex = trigger.stopBitsIndex;
    page.parity = trigger.parity;
    page.idleLow = trigger.idleLow;
}

bool CopyUartToTrigger(Instrument& instrument, const UartDecodeFields& page)
{
    if (page.autoDetect != 0)
        return false;
    CopyLineToTrigger(instrument, {page.source, page.thresholdUv});
    UartTrigger& uart = instrument.KvTrig.uart;
    uart.bitRate = page.bitRate;
    uart.dataBits = page.dataBits;
    uart.stopBitsIndex = page.stopBitsIndex;
    uart.parity = page.parity;
    uart.idleLow = page.idleLow;
    return true;
}

void RepairUartTrigger(UartTrigger& trigger)
{
    trigger.dataBits = DataBitsOr8(trigger.dataBits);
    if (!IsIndex(trigger.stopBitsIndex, kUartStopBitChoices))
        trigger.stopBitsIndex = 0;
    trigger.parity = IndexOr(trigger.parity.Get(), kUartParityChoices, UartParity::None);
    trigger.condition = IndexOr(trigger.condition.Get(), kUartConditionChoices, UartCondition::DataAnywhere);
    trigger.idleLow = AsFlag(trigger.idleLow);
    if (trigger.bypass < 0 || trigger.bypass > kUartMaxBypass)
        trigger.bypass = 0;
}

std::vector<UartItem> UartTriggerItems(const UartTrigger& trigger)
{
    const int count = trigger.itemCount;
    std::vector<UartItem> items;
    if (count < 0 || count > UartTrigger::kMaxItems)
        return items;
    for (int i = 0; i < count; ++i)
        items.push_back({trigger.itemValue[i], trigger.itemMask[i], trigger.itemKind[i]});
    return items;
}

void SetUartTriggerItems(UartTrigger& trigger, const std::vector<UartItem>& items)
{
    const std::size_t count = std::min(items.size(), static_cast<std::size_t>(UartTrigger::kMaxItems));
    for (std::size_t i = 0; i < UartTrigger::kMaxItems; ++i)
    {
        const UartItem item = i < count ? items[i] : UartItem{.mask = -1};
        trigger.itemValue[i] = item.value;
        trigger.itemMask[i] = item.mask;
        trigger.itemKind[i] = item.kind;
    }
    trigger.itemCount = static_cast<std::int32_t>(count);
}

} // namespace kiv
