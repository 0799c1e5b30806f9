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

/// The other channel of the same unit.
constexpr int PartnerOf(int channel)
{
    return channel ^ 1;
}

} // namespace kiv
