// What the program has told the library about the whole stack.
#pragma once

#include "hwapi/channels.h"
#include "hwapi/trigger_record.h"

#include <cstdint>

namespace kiv::sim
{

inline constexpr int kGroundAtMiddle = 8000;
inline constexpr int kGroundPerDivision = 2000;

template <typename T>
constexpr PerChannel<T> ForAllChannels(T value)
{
    PerChannel<T> values{};
    values.fill(value);
    return values;
}

/// Every value is within its range: the library limits what it is sent.
struct Settings
{
    TriggerRecord trigger;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int64_t timeDiv = 20'000'000;
    std::int64_t sampleRate = 1'000'000;
    std::int32_t acquisitionWord = 50; ///< by how much equivalent-time sampling multiplies the rate
    std::int32_t adcBits = 8;
    PerChannel<std::int32_t> voltDivMv = ForAllChannels<std::int32_t>(200);
    PerChannel<std::int32_t> ground = ForAllChannels<std::int32_t>(kGroundAtMiddle);
    PerChannel<std::int32_t> probe = ForAllChannels<std::int32_t>(1);
    PerChannel<std::int32_t> offsetUv{};
};

/// The highest rate up to `wanted` that a unit with on-board calibration can divide its clock down to.
std::int64_t OnBoardSampleRate(std::int64_t wanted, int adcBits, bool oneChannelPerUnit);

/// An offset within what the range of a unit with on-board calibration allows.
std::int32_t LimitOffset(std::int32_t offsetUv, std::int32_t voltDivMv);

} // namespace kiv::sim
