#include "bus/core/bus_dialog_rules.h"

#include "base/arithmetic.h"
#include "instrument/instrument.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr std::int64_t kMicrovoltsPerMillivolt = 1000;

int ProbeOf(const ChannelSettings& channels, int channel)
{
    return std::max(channels.iProbe.at(static_cast<std::size_t>(channel)), 1);
}

} // namespace

TriggerSnapshot TriggerSnapshot::Take(const Instrument& instrument)
{
    return {instrument.KvTrig, instrument.channels.i64VoltThres, instrument.channels.i64VoltThresB};
}

void TriggerSnapshot::Restore(Instrument& instrument) const
{
    instrument.KvTrig = trigger;
    instrument.channels.i64VoltThres = levelA;
    instrument.channels.i64VoltThresB = levelB;
}

DecodeSnapshot DecodeSnapshot::Take(const Instrument& instrument)
{
    return {TriggerSnapshot::Take(instrument), instrument.decode.iCurDecode, instrument.decode.Decode};
}

void DecodeSnapshot::Restore(Instrument& instrument) const
{
    trigger.Restore(instrument);
    instrument.decode.iCurDecode = current;
    instrument.decode.Decode = slots;
}

void ChooseDecodeSlot(DecodeState& decode, Bus bus, bool followTrigger)
{
    for (int slot = 0; slot < kDecodeSlotCount; ++slot)
    {
        if (decode.iCurDecode[static_cast<std::size_t>(slot)] == bus)
        {
            decode.m_iDecodeSlot = slot;
            return;
        }
    }
    decode.m_iDecodeSlot = 0;
    decode.iCurDecode[0] = bus;
    if (followTrigger)
        decode.Decode[0][bus].sameAsTrigger = 1;
}

std::optional<int> TriggerSourceChannel(const Instrument& instrument)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    if (trigger.SourceA() != TriggerInput::First && trigger.SourceA() != TriggerInput::Second)
        return std::nullopt;
    const int channel = trigger.SourceChannel();
    if (!instrument.devices.HasChannel(channel))
        return std::nullopt;
    return channel;
}

std::int64_t ThresholdOfLevel(const ChannelSettings& channels, int channel, std::int64_t levelUv)
{
    const std::int64_t atInput = SaturatingSub(levelUv, channels.iuvVofs.at(static_cast<std::size_t>(channel)));
    return SaturatingMul(atInput, ProbeOf(channels, channel));
}

std::int64_t LevelOfThreshold(const ChannelSettings& channels, int channel, std::int64_t thresholdUv)
{
    return thresholdUv / ProbeOf(channels, channel) + channels.iuvVofs.at(static_cast<std::size_t>(channel));
}

TriggerLine FollowTriggerLine(const Instrument& instrument, std::int64_t externalUv)
{
    if (const auto channel = TriggerSourceChannel(instrument))
        return {*channel, ThresholdOfLevel(instrument.channels, *channel, instrument.channels.i64VoltThres[*channel])};
    return {instrument.devices.ChannelCount(), externalUv};
}

void CopyLineToTrigger(Instrument& instrument, TriggerLine line)
{
    TriggerRecord& trigger = instrument.KvTrig;
    if (instrument.devices.HasChannel(line.source))
    {
        instrument.channels.i64VoltThres[line.source] =
            LevelOfThreshold(instrument.channels, line.source, line.thresholdUv);
        trigger.SetSourceChannel(line.source);
    }
    else
        trigger.SetSourceA(TriggerInput::External);
}

LinePair FollowTriggerPair(const Instrument& instrument)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    const int unit = std::clamp(trigger.SourceUnit(), 0, instrument.devices.m_iDevCount - 1);
    const int first = ChannelOf(unit, trigger.SourceA() == TriggerInput::First ? 0 : 1);
    const int second = PartnerOf(first);
    const ChannelSettings& channels = instrument.channels;
    return {first, second, ThresholdOfLevel(channels, first, channels.i64VoltThres[first]),
            ThresholdOfLevel(channels, second, channels.i64VoltThresB[second])};
}

void CopyPairToTrigger(Instrument& instrument, int first, std::int64_t firstUv, std::int64_t secondUv)
{
    if (!instrument.devices.HasChannel(first))
        first = 0;
    const int second = PartnerOf(first);
    TriggerRecord& trigger = instrument.KvTrig;
    ChannelSettings& channels = instrument.channels;
    trigger.SetSourceChannel(first);
    trigger.SetSourceB(InputOf(second) == 0 ? TriggerInput::First : TriggerInput::Second);
    channels.i64VoltThres[first] = LevelOfThreshold(channels, first, firstUv);
    channels.i64VoltThresB[second] = LevelOfThreshold(channels, second, secondUv);
}

int SliderMillivolts(std::int64_t thresholdUv, int lowestMv, int highestMv)
{
    return static_cast<int>(std::clamp<std::int64_t>(thresholdUv / kMicrovoltsPerMillivolt, lowestMv, highestMv));
}

} // namespace kiv
