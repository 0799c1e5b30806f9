#include "bus/core/usb_rules.h"

#include "bus/core/bus_dialog_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

bool IsIndex(std::int32_t value, int count)
{
    return value >= 0 && value < count;
}

} // namespace

void RepairUsbPage(UsbDecodeFields& page, int channelCount)
{
    if (!IsIndex(page.dPlusSource, channelCount))
        page.dPlusSource = 0;
    if (!IsIndex(page.dMinusSource, channelCount))
        page.dMinusSource = 0;
    if (page.dMinusSource == page.dPlusSource)
        page.dMinusSource = page.dPlusSource == 0 ? 1 : 0;
    if (page.speed < UsbSpeed::Low || page.speed > UsbSpeed::Auto)
        page.speed = UsbSpeed::Auto;
    if (page.reportFormat != UsbReportFormat::Bytes8 && page.reportFormat != UsbReportFormat::Bytes16)
        page.reportFormat = UsbReportFormat::Bytes8;
    if (!IsIndex(static_cast<std::int32_t>(page.markedPid), kUsbMarkedPidChoices))
        page.markedPid = UsbMarkedPid::Sof;
    if (page.format < DataFormat::Unset || page.format > DataFormat::Ascii)
        page.format = DataFormat::Unset;
}

void SetUsbPageDefaults(UsbDecodeFields& page)
{
    page.dPlusSource = 0;
    page.dMinusSource = 1;
    page.dPlusThresholdUv = kUsbDefaultThresholdUv;
    page.dMinusThresholdUv = kUsbDefaultThresholdUv;
    page.speed = UsbSpeed::Auto;
    page.reportFormat = UsbReportFormat::Bytes8;
    page.markedPid = UsbMarkedPid::Sof;
    page.initialised = 1;
}

void FollowUsbTrigger(const Instrument& instrument, UsbDecodeFields& page)
{
    const LinePair lines = FollowTriggerPair(instrument);
    page.dPlusSource = lines.first;
    page.dMinusSource = lines.second;
    page.dPlusThresholdUv = lines.firstUv;
    page.dMinusThresholdUv = lines.secondUv;
    page.speed = instrument.KvTrig.usb.speed == UsbTriggerSpeed::Low ? UsbSpeed::Low : UsbSpeed::Full;
}

void CopyUsbToTrigger(Instrument& instrument, const UsbDecodeFields& page)
{
    CopyPairToTrigger(instrument, page.dPlusSource, page.dPlusThresholdUv, page.dMinusThresholdUv);
    if (page.speed == UsbSpeed::Low)
        instrument.KvTrig.usb.speed = UsbTriggerSpeed::Low;
    else if (page.speed == UsbSpeed::Full)
        instrument.KvTrig.usb.speed = UsbTriggerSpeed::Full;
}

} // namespace kiv
