#include "bus/core/i2c_rules.h"

#include "base/parse.h"
#include "bus/core/bus_dialog_rules.h"
#include "instrument/instrument.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr std::int64_t kHighestThresholdUv = std::int64_t{kI2cThresholdHighestMv} * 1000;
constexpr std::int32_t kHighestDataPosition = 255;

std::int64_t ThresholdOr16(std::int64_t thresholdUv)
{
    return thresholdUv >= 0 && thresholdUv <= kHighestThresholdUv ? thresholdUv : kI2cDefaultThresholdUv;
}

} // namespace

void RepairI2cPage(I2cDecodeFields& page, int channelCount)
{
    const auto channelOr1 = [channelCount](std::int32_t source) {
        return source >= 0 && source < channelCount ? source : 0;
    };
    page.sclSource = channelOr1(page.sclSource);
    page.sdaSource = channelOr1(page.sdaSource);
    if (page.sclSource == page.sdaSource)
    {
        page.sclSource = 0;
        page.sdaSource = 1;
    }
    page.sclThresholdUv = ThresholdOr16(page.sclThresholdUv);
    page.sdaThresholdUv = ThresholdOr16(page.sdaThresholdUv);
    if (page.addressMode < I2cAddressMode::Bits7 || page.addressMode > I2cAddressMode::Bits10)
        page.addressMode = I2cAddressMode::Bits7;
    if (page.format < DataFormat::Hex || page.format > DataFormat::Ascii)
        page.format = DataFormat::Hex;
}

std::int32_t SeparatedI2cSource(std::int32_t chosen, std::int32_t other)
{
    if (other != chosen)
        return other;
    return chosen == 0 ? 1 : 0;
}

void FollowI2cTrigger(const Instrument& instrument, I2cDecodeFields& page)
{
    const LinePair lines = FollowTriggerPair(instrument);
    page.sclSource = lines.first;
    page.sdaSource = lines.second;
    page.sclThresholdUv = lines.firstUv;
    page.sdaThresholdUv = lines.secondUv;
    const I2cAddressWidth width = instrument.KvTrig.i2c.addressWidth;
    page.addressMode = static_cast<I2cAddressMode>(std::clamp(static_cast<int>(width), 0, 2));
}

void CopyI2cToTrigger(Instrument& instrument, const I2cDecodeFields& page)
{
    CopyPairToTrigger(instrument, page.sclSource, page.sclThresholdUv, page.sdaThresholdUv);
    instrument.KvTrig.i2c.addressWidth = static_cast<I2cAddressWidth>(page.addressMode);
}

I2cTriggerOn I2cTriggerOnOf(const I2cTrigger& trigger)
{
    if (trigger.onStart != 0)
        return I2cTriggerOn::Start;
    if (trigger.onRestart != 0)
        return I2cTriggerOn::Restart;
    if (trigger.onStop != 0)
        return I2cTriggerOn::Stop;
    if (trigger.onMissingAck == I2cTrigger::kMissingAckOn)
        return I2cTriggerOn::MissingAck;
    if (trigger.matchAddress != 0 && trigger.matchData != 0)
        return I2cTriggerOn::AddressAndData;
    if (trigger.matchAddress != 0)
        return I2cTriggerOn::Address;
    if (trigger.matchData != 0)
        return I2cTriggerOn::Data;
    return I2cTriggerOn::Start;
}

void SetI2cTriggerOn(I2cTrigger& trigger, I2cTriggerOn on)
{
    trigger.onStart = on == I2cTriggerOn::Start ? 1 : 0;
    trigger.onRestart = on == I2cTriggerOn::Restart ? 1 : 0;
    trigger.onStop = on == I2cTriggerOn::Stop ? 1 : 0;
    trigger.onMissingAck = on == I2cTriggerOn::MissingAck ? I2cTrigger::kMissingAckOn : 0;
    trigger.matchAddress = MatchesAddress(on) ? 1 : 0;
    trigger.matchData = MatchesData(on) ? 1 : 0;
}

bool MatchesAddress(I2cTriggerOn on)
{
    return on == I2cTriggerOn::Address || on == I2cTriggerOn::AddressAndData;
}

bool MatchesData(I2cTriggerOn on)
{
    return on == I2cTriggerOn::Data || on == I2cTriggerOn::AddressAndData;
}

int I2cAddressBits(I2cAddressWidth width)
{
    switch (width)
    {
    case I2cAddressWidth::Bits8:
        return 8;
    case I2cAddressWidth::Bits10:
        return 10;
    default:
        return 7;
    }
}

void RepairI2cDirection(I2cTrigger& trigger)
{
    if (trigger.addressWidth == I2cAddressWidth::Bits10 && trigger.direction == I2cDirection::ReadOrWrite)
        trigger.direction = I2cDirection::Read;
}

std::int32_t I2cDataPosition(std::string_view offsetText)
{
    const std::int64_t offset = ParseInt(offsetText).value_or(0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, 0, kHighestDataPosition - 1) + 1);
}

} // namespace kiv
