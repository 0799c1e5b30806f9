// What the Decode dialog and the bus-trigger dialogs share: the state that Cancel puts back, the choice of the
// decode slot that a trigger dialog's "Decode Setup" edits, and the way between a decode threshold at the probe tip
// and a trigger level at the input.
#pragma once

#include "hwapi/decode_records.h"
#include "hwapi/trigger_record.h"
#include "instrument/channel_settings.h"

#include <optional>

namespace kiv
{

struct DecodeState;
struct Instrument;

/// The trigger record and both trigger levels of every channel, as a bus-trigger dialog found them.
struct TriggerSnapshot
{
    static TriggerSnapshot Take(const Instrument& instrument);
    void Restore(Instrument& instrument) const;

    TriggerRecord trigger;
    PerChannel<std::int64_t> levelA{};
    PerChannel<std::int64_t> levelB{};
};

/// Also the decode slots and their current buses, as the Decode dialog found them.
struct DecodeSnapshot
{
    static DecodeSnapshot Take(const Instrument& instrument);
    void Restore(Instrument& instrument) const;

    TriggerSnapshot trigger;
    std::array<Bus, kDecodeSlotCount> current{};
    std::array<DecodeSlot, kDecodeSlotCount> slots{};
};

/// Points m_iDecodeSlot at the slot that decodes `bus`; when none does, makes slot 0 decode it, and with
/// `followTrigger` lets that block take the trigger's settings.
void ChooseDecodeSlot(DecodeState& decode, Bus bus, bool followTrigger);

/// The channel of the trigger's source A, on its own unit; nothing for an external input or an absent unit.
std::optional<int> TriggerSourceChannel(const Instrument& instrument);

/// A trigger level at the input as a threshold at the probe tip: (level - offset) x probe factor.
std::int64_t ThresholdOfLevel(const ChannelSettings& channels, int channel, std::int64_t levelUv);
/// The other way: threshold / probe factor + offset, cut toward zero.
std::int64_t LevelOfThreshold(const ChannelSettings& channels, int channel, std::int64_t thresholdUv);

/// The line that a trigger takes as its source A, as a decode page's source list and threshold show it.
struct TriggerLine
{
    int source;               ///< a channel, or the channel count for the external input
    std::int64_t thresholdUv; ///< at the probe tip, from level A
};
/// Source A's channel and level; for the external input, the entry after the channels and `externalUv`.
TriggerLine FollowTriggerLine(const Instrument& instrument, std::int64_t externalUv);
/// The other way: source A on the line's channel with its threshold as level A, or the external input for any other
/// entry.
void CopyLineToTrigger(Instrument& instrument, TriggerLine line);

/// Two lines that a trigger takes as its sources A and B: A on a channel, B on the other channel of its unit.
struct LinePair
{
    int first;
    int second;
    std::int64_t firstUv;  ///< threshold at the probe tip, from level A
    std::int64_t secondUv; ///< from level B
};
/// Source A's channel, or the unit's second channel for an external input.
LinePair FollowTriggerPair(const Instrument& instrument);
/// Source A on `first`, source B on the other channel of its unit, with their levels.
void CopyPairToTrigger(Instrument& instrument, int first, std::int64_t firstUv, std::int64_t secondUv);

/// A threshold slider holds whole millivolts within its range; the threshold stored is the position x 1000.
int SliderMillivolts(std::int64_t thresholdUv, int lowestMv, int highestMv);

} // namespace kiv
