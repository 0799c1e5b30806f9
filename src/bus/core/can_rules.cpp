#include "bus/core/can_rules.h"

#include "base/text.h"
#include "bus/core/bus_dialog_rules.h"
#include "bus/core/bus_texts.h"
#include "instrument/instrument.h"

#include <cstdlib>

namespace kiv
{
namespace
{

constexpr std::int64_t kThresholdLimitUv = std::int64_t{kCanThresholdLimitMv} * 1000;

} // namespace

void RepairCanPage(CanDecodeFields& page, int channelCount)
{
    if (page.source < 0 || page.source > channelCount)
        page.source = 0;
    if (page.thresholdUv < -kThresholdLimitUv || page.thresholdUv > kThresholdLimitUv)
        page.thresholdUv = kCanDefaultThresholdUv;
    if (page.bitRate == 0)
        page.bitRate = kCanDefaultRate;
    if (page.input != CanInput::Low && page.input != CanInput::High)
        page.input = CanInput::Low;
    page.noBitStuffing = page.noBitStuffing != 0 ? 1 : 0;
}

void SetCanRateDetection(CanDecodeFields& page, bool detect)
{
    const std::int32_t manual = page.bitRate == INT32_MIN ? INT32_MAX : std::abs(page.bitRate);
    page.bitRate = detect ? -manual : manual;
}

void FollowCanTrigger(const Instrument& instrument, CanDecodeFields& page)
{
    const TriggerLine line = FollowTriggerLine(instrument, kCanDefaultThresholdUv);
    page.source = line.source;
    page.thresholdUv = line.thresholdUv;
    const CanTrigger& trigger = instrument.KvTrig.can;
    page.bitRate = trigger.bitRate;
    page.input = trigger.input;
}

void CopyCanToTrigger(Instrument& instrument, const CanDecodeFields& page)
{
    CopyLineToTrigger(instrument, {page.source, page.thresholdUv});
    CanDecodeFields manual = page;
    SetCanRateDetection(manual, false);
    instrument.KvTrig.can.bitRate = manual.bitRate;
    instrument.KvTrig.can.input = page.input;
}

int CanIdBits(CanCondition condition)
{
    switch (condition)
    {
    case CanCondition::Id11:
    case CanCondition::Id11AndData:
        return 11;
    case CanCondition::Id29:
    case CanCondition::Id29AndData:
        return 29;
    default:
        return 0;
    }
}

bool CanMatchesData(CanCondition condition)
{
    return condition == CanCondition::Data || condition == CanCondition::Id11AndData ||
           condition == CanCondition::Id29AndData;
}

void SetCanData(CanTrigger& trigger, std::span<const std::string, CanTrigger::kDataBytes> texts)
{
    int count = CanTrigger::kDataBytes;
    while (count > 0 && Trim(texts[static_cast<std::size_t>(count - 1)]).empty())
        --count;
    trigger.dataCount = count;
    for (std::size_t byte = 0; byte < CanTrigger::kDataBytes; ++byte)
    {
        const TypedValue typed = static_cast<int>(byte) < count ? ParseValueMask(texts[byte], 8) : TypedValue{};
        trigger.dataValue[byte] = typed.value;
        trigger.dataMask[byte] = typed.mask;
        trigger.dataForm[byte] = typed.form;
    }
}

} // namespace kiv
