// The vertical settings of the twelve channels, one array per setting as the files store them. Whether a channel is
// on or inverted is in the trigger record.
#pragma once

#include "hwapi/channels.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv
{

// The values are the bits in iChFlag.
enum class Coupling : std::int32_t
{
    Dc = 0,
    Ac = 2,
    Ground = 4,
};

enum class ProbeType : std::int32_t
{
    Voltage,
    Current,
};

// The values of iBwLimit, which go to the relays as they are.
inline constexpr std::int32_t kFullBandwidth = 0;
inline constexpr std::int32_t kBandwidth20MHz = 1;
inline constexpr std::int32_t kBandwidth100MHz = 2;

inline constexpr std::int32_t kMaxProbeFactor = 10'000;
inline constexpr std::int32_t kDefaultProbeCurrent = 100'000; // 100 mV/A
inline constexpr int kColourTableSize = 47;
inline constexpr PerChannel<std::int32_t> kDefaultChannelColours{14, 11, 10, 13, 9, 12, 41, 42, 43, 44, 45, 46};

// A label as it is stored: up to 31 bytes of the ANSI code page and a terminator.
using StoredLabel = std::array<char, 32>;

// "CH1" to "CH12".
PerChannel<StoredLabel> DefaultChannelLabels();

template <typename T>
constexpr PerChannel<T> ForEveryUnit(T first, T second)
{
    PerChannel<T> values{};
    for (int channel = 0; channel < kMaxChannels; ++channel)
        values[channel] = InputOf(channel) == 0 ? first : second;
    return values;
}

template <typename T>
constexpr PerChannel<T> ForEveryChannel(T value)
{
    return ForEveryUnit(value, value);
}

struct ChannelSettings
{
    static constexpr std::int32_t kCouplingBits = 0x6;

    Coupling CouplingOf(int channel) const { return static_cast<Coupling>(iChFlag[channel] & kCouplingBits); }
    void SetCoupling(int channel, Coupling coupling)
    {
        iChFlag[channel] = (iChFlag[channel] & ~kCouplingBits) | static_cast<std::int32_t>(coupling);
    }
    bool IsGrounded(int channel) const { return CouplingOf(channel) == Coupling::Ground; }
    bool HasCurrentProbe(int channel) const { return iProbeType[channel] == ProbeType::Current; }

    // In UTF-8. A label that does not fit is cut between two characters.
    std::string Label(int channel) const;
    void SetLabel(int channel, std::string_view text);

    std::int32_t iCurCh = 0;
    PerChannel<std::int32_t> iChFlag{};
    PerChannel<std::int32_t> iChColor = kDefaultChannelColours; // colour-table indexes
    PerChannel<StoredLabel> saLabelName = DefaultChannelLabels();
    bool fShowLabelName = false;

    // Voltages are those at the input, before the probe factor.
    PerChannel<std::int32_t> imvVoltDiv = ForEveryChannel(200);
    PerChannel<std::int32_t> iGnd = ForEveryUnit(10000, 4000); // screen units
    PerChannel<std::int32_t> iuvVofs{};
    PerChannel<std::int32_t> iBwLimit{};
    PerChannel<std::int64_t> i64VoltThres = ForEveryChannel<std::int64_t>(167'000); // trigger level A in microvolts
    PerChannel<std::int64_t> i64VoltThresB = ForEveryChannel<std::int64_t>(200'000);

    PerChannel<std::int32_t> iProbe = ForEveryChannel(10);
    PerChannel<ProbeType> iProbeType{};
    PerChannel<std::int32_t> iProbeCurrent = ForEveryChannel(kDefaultProbeCurrent); // microvolts per ampere
};

} // namespace kiv
