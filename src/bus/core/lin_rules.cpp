#include "bus/core/lin_rules.h"

#include "bus/core/bus_dialog_rules.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr int kPatternBits = 8;
constexpr std::int64_t kHighestThresholdUv = std::int64_t{kLinThresholdHighestMv} * 1000;

} // namespace

void RepairLinPage(LinDecodeFields& page, int channelCount)
{
    if (page.source < 0 || page.source > channelCount)
        page.source = 0;
    if (page.thresholdUv < 0 || page.thresholdUv > kHighestThresholdUv)
        page.thresholdUv = kLinExternalThresholdUv;
    if (page.bitRate < 0)
        page.bitRate = 0;
    if (page.version < LinVersion::V1_2 || page.version > LinVersion::V2_1)
        page.version = LinVersion::V1_2;
    if (page.checksum != LinChecksum::Classic && page.checksum != LinChecksum::Enhanced)
        page.checksum = LinChecksum::Classic;
}

void FollowLinTrigger(const Instrument& instrument, LinDecodeFields& page)
{
    const TriggerLine line = FollowTriggerLine(instrument, kLinExternalThresholdUv);
    page.source = line.source;
    page.thresholdUv = line.thresholdUv;
    page.bitRate = instrument.KvTrig.lin.bitRate;
}

bool LinMatchesId(LinCondition condition)
{
    return condition == LinCondition::IdMatch || condition == LinCondition::IdAndDataMatch;
}

bool LinMatchesData(LinCondition condition)
{
    return condition == LinCondition::DataMatch || condition == LinCondition::IdAndDataMatch;
}

ValueMask ParseLinPattern(std::string_view text)
{
    BitPattern pattern(kPatternBits);
    if (!pattern.Parse(text))
        return {};
    return pattern.GetValueMask();
}

std::string FormatLinPattern(ValueMask bits)
{
    BitPattern pattern(kPatternBits);
    pattern.SetValueMask({bits.value & 0xFFU, bits.mask & 0xFFU});
    return pattern.Format(Radix::Hex);
}

} // namespace kiv
