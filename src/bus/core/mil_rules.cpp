#include "bus/core/mil_rules.h"

namespace kiv
{
namespace
{

std::uint32_t Ones(int bits)
{
    return bits >= 32 ? ~0U : (1U << bits) - 1;
}

bool IsIndex(std::int32_t value, int count)
{
    return value >= 0 && value < count;
}

} // namespace

void RepairMilPage(MilStd1553DecodeFields& page, int channelCount)
{
    if (!IsIndex(page.source, channelCount))
        page.source = 0;
    if (page.busPair != MilBusPair::Primary && page.busPair != MilBusPair::Secondary)
        page.busPair = MilBusPair::Primary;
    if (!IsIndex(page.toleranceIndex, kToleranceChoices))
        page.toleranceIndex = kMilDefaultToleranceIndex;
    if (!IsIndex(page.responseFromIndex, kMilTimeChoices))
        page.responseFromIndex = 0;
    if (!IsIndex(page.responseToIndex, kMilTimeChoices))
        page.responseToIndex = kMilLastTimeIndex;
    if (!IsIndex(page.minimumGapIndex, kMilTimeChoices))
        page.minimumGapIndex = kMilLastTimeIndex;
    if (page.format < DataFormat::Hex || page.format > DataFormat::Ascii)
        page.format = DataFormat::Hex;
}

void SetMilPageDefaults(MilStd1553DecodeFields& page)
{
    page.busPair = MilBusPair::Primary;
    page.source = 0;
    page.responseFromIndex = 0;
    page.responseToIndex = kMilLastTimeIndex;
    page.minimumGapIndex = kMilLastTimeIndex;
    page.format = DataFormat::Hex;
    page.toleranceIndex = kMilDefaultToleranceIndex;
    page.levelAUv = kMilDefaultLevelAUv;
    page.levelBUv = kMilDefaultLevelBUv;
    page.initialised |= kDecodeInitialisedBit;
}

ValueMask MilFieldOf(const MilWordPattern& word, int shift, int bits)
{
    const auto value = static_cast<std::uint32_t>(word.value.Get());
    const auto mask = static_cast<std::uint32_t>(word.mask.Get());
    return {(value >> shift) & Ones(bits), (mask >> shift) & Ones(bits)};
}

void SetMilField(MilWordPattern& word, int shift, int bits, ValueMask field)
{
    const std::uint32_t place = Ones(bits) << shift;
    const auto value = static_cast<std::uint32_t>(word.value.Get());
    const auto mask = static_cast<std::uint32_t>(word.mask.Get());
    word.value = static_cast<std::int32_t>((value & ~place) | ((field.value << shift) & place));
    word.mask = static_cast<std::int32_t>((mask & ~place) | ((field.mask << shift) & place));
}

void SetMilTriggerDefaults(MilTrigger& trigger)
{
    trigger.wordType = MilWordType::Command;
    for (MilWordPattern& word : trigger.words)
        word = {0, 0};
    trigger.condition = MilCondition::Data;
    trigger.shorterGapBits = kMilDefaultShorterGapBits;
    trigger.longerGapBits = kMilDefaultLongerGapBits;
    trigger.errors = MilTrigger::kParityError | MilTrigger::kDataFormatError | MilTrigger::kManchesterError;
    trigger.gapChecks = MilTrigger::kGapLonger | MilTrigger::kGapShorter;
}

} // namespace kiv
