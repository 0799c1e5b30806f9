#include "bus/core/arinc_rules.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "bus/core/bus_dialog_rules.h"
#include "hwapi/arinc429_equipment.h"
#include "instrument/instrument.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kiv
{
namespace
{

constexpr std::int64_t kLevelLimitUv = std::int64_t{kArincLevelLimitMv} * 1000;
constexpr int kFormatCount = 4;
constexpr int kRateCount = 3;
constexpr int kLegCount = 2;

struct KnownEquipment
{
    int position;
    std::string_view name;
};
// Only the names that are certain; every other entry shows its identifier.
constexpr KnownEquipment kKnownEquipment[] = {
    {0, "Not Used"},
    {1, "Flight Control Computer (701)"},
    {0xBB, "Flap Control Unit (B747-400)"},
    {0xBC, "Flap Slat Electronics Unit (B767-400)"},
    {kArinc429EquipmentCount - 2, "High Power Amplifier"},
};

bool IsIndex(std::int32_t value, int count)
{
    return value >= 0 && value < count;
}

std::int64_t LevelOr(std::int64_t levelUv, std::int64_t fallback)
{
    return levelUv >= -kLevelLimitUv && levelUv <= kLevelLimitUv ? levelUv : fallback;
}

} // namespace

std::string Arinc429EquipmentText(int position)
{
    std::string text = Format("%03X", Arinc429EquipmentId(position));
    for (const KnownEquipment& known : kKnownEquipment)
    {
        if (known.position == position)
            text += " " + std::string(known.name);
    }
    return text;
}

void RepairArincPage(Arinc429DecodeFields& page, int channelCount)
{
    if (!IsIndex(page.source, channelCount))
        page.source = 0;
    if (!IsIndex(static_cast<std::int32_t>(page.leg), kLegCount))
        page.leg = Arinc429Leg::A;
    if (!IsIndex(static_cast<std::int32_t>(page.rate), kRateCount))
        page.rate = Arinc429Rate::Low12500;
    if (!IsIndex(page.toleranceIndex, kToleranceChoices))
        page.toleranceIndex = kArincDefaultToleranceIndex;
    if (!IsIndex(page.equipmentIndex, kArinc429EquipmentCount))
        page.equipmentIndex = 0;
    if (!IsIndex(static_cast<std::int32_t>(page.format), kFormatCount))
        page.format = DataFormat::Hex;
    page.levelAUv = LevelOr(page.levelAUv, kArincDefaultLevelAUv);
    page.levelBUv = LevelOr(page.levelBUv, kArincDefaultLevelBUv);
}

void SetArincPageDefaults(Arinc429DecodeFields& page)
{
    page.leg = Arinc429Leg::A;
    page.source = 0;
    page.equipmentIndex = 0;
    page.rate = Arinc429Rate::Low12500;
    page.format = DataFormat::Hex;
    page.toleranceIndex = kArincDefaultToleranceIndex;
    page.levelAUv = kArincDefaultLevelAUv;
    page.levelBUv = kArincDefaultLevelBUv;
    page.initialised |= kDecodeInitialisedBit;
}

void FollowArincTrigger(const Instrument& instrument, Arinc429DecodeFields& page)
{
    const int channel = TriggerSourceChannel(instrument).value_or(0);
    const ChannelSettings& channels = instrument.channels;
    page.source = channel;
    page.levelAUv = ThresholdOfLevel(channels, channel, channels.i64VoltThres[channel]);
    page.levelBUv = ThresholdOfLevel(channels, channel, channels.i64VoltThresB[channel]);
}

void CopyArincToTrigger(Instrument& instrument, const Arinc429DecodeFields& page)
{
    const int channel = instrument.devices.HasChannel(page.source) ? page.source : 0;
    TriggerRecord& trigger = instrument.KvTrig;
    ChannelSettings& channels = instrument.channels;
    trigger.SetSourceChannel(channel);
    trigger.SetSourceB(InputOf(PartnerOf(channel)) == 0 ? TriggerInput::First : TriggerInput::Second);
    channels.i64VoltThres[channel] = LevelOfThreshold(channels, channel, page.levelAUv);
    channels.i64VoltThresB[channel] = LevelOfThreshold(channels, channel, page.levelBUv);
}

std::string ArincRateText(std::int32_t bitsPerSecond)
{
    double rate = bitsPerSecond;
    int divisions = 0;
    while (rate >= 1000 && divisions < 2)
    {
        rate /= 1000;
        ++divisions;
    }
    constexpr std::string_view kUnits = " KM";
    const std::string number = divisions == 0   ? Format("%.0f", rate)
                               : divisions == 1 ? Format("%.3f", rate)
                                                : Format("%.6f", rate);
    return number + kUnits[static_cast<std::size_t>(divisions)] + "Hz";
}

std::int32_t ReadArincRate(std::string_view text)
{
    double rate = LeadingDouble(text);
    if (text.find_first_of("kK") != std::string_view::npos)
        rate *= 1e3;
    else if (text.find('M') != std::string_view::npos)
        rate *= 1e6;
    else if (text.find('G') != std::string_view::npos)
        rate *= 1e9;
    return static_cast<std::int32_t>(
        std::clamp(rate, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

void SetArincTriggerDefaults(ArincTrigger& trigger)
{
    trigger.bitRate = kArincDefaultRate;
    trigger.gapBits = static_cast<std::uint16_t>(kArincDefaultGapBits);
    trigger.condition = kTriggerOnData;
    trigger.sdiValue = trigger.sdiMask = 0;
    trigger.ssmValue = trigger.ssmMask = 0;
    trigger.labelValue = trigger.labelMask = 0;
    trigger.labelComparison = ArincComparison::Equal;
    trigger.dataValue = 0;
    trigger.dataMask = 0;
    trigger.errors = ArincTrigger::kAllErrors;
    trigger.oddParity = 0;
}

} // namespace kiv
