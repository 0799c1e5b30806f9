// How many units and channels an instrument can have, and how channels are numbered across units.
#pragma once

#include <array>

namespace kiv
{

inline constexpr int kMaxUnits = 6;
inline constexpr int kChannelsPerUnit = 2;
inline constexpr int kMaxChannels = kMaxUnits * kChannelsPerUnit;

template <typename T>
using PerUnit = std::array<T, kMaxUnits>;

template <typename T>
using PerChannel = std::array<T, kMaxChannels>;

/// The unit (0..5) that carries a channel (0..11).
constexpr int UnitOf(int channel)
{
    return channel / kChannelsPerUnit;
}

/// 0 for the first channel of its unit, 1 for the second.
constexpr int InputOf(int channel)
{
    return channel % kChannelsPerUnit;
}

/// The channel (0..11) of a unit's first (0) or second (1) input.
constexpr int ChannelOf(int unit, int input)
{
    return unit * kChannelsPerUnit + input;
}

/// At 16 bits a unit samples its first input with both of its converters, which leaves none for the second.
inline constexpr int kPairedInputBits = 16;

/// Whether the channel is a unit's second input while its converter serves the first, so that it has no samples.
constexpr bool IsPairedAway(int adcBits, int channel)
{
    return adcBits == kPairedInputBits && InputOf(channel) == 1;
}

/// The other channel of the same unit.
constexpr int PartnerOf(int channel)
{
    return channel ^ 1;
}

} // namespace kiv
