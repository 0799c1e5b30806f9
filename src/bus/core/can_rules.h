// The CAN decode page's and trigger dialog's own rules.
#pragma once

#include "hwapi/decode_bus_fields.h"

#include <array>
#include <span>
#include <string>

namespace kiv
{

struct Instrument;

inline constexpr std::array<std::int32_t, 10> kCanRates = {33300,  50000,  83300,  100000, 125000,
                                                           250000, 400000, 500000, 800000, 1000000};
inline constexpr std::int32_t kCanDefaultRate = 500'000;
inline constexpr int kCanThresholdLimitMv = 5000;
inline constexpr std::int64_t kCanDefaultThresholdUv = 2'500'000;
inline constexpr int kCanConditionChoices = 18;

/// A source that names no channel and is not the external input's mark becomes CH1; a threshold outside -5..5 V
/// becomes 2.5 V; a manual rate of 0 becomes 500K.
void RepairCanPage(CanDecodeFields& page, int channelCount);
/// A negative rate means automatic detection, with the last manual rate as its magnitude.
constexpr bool DetectsRate(const CanDecodeFields& page)
{
    return page.bitRate < 0;
}
void SetCanRateDetection(CanDecodeFields& page, bool detect);

void FollowCanTrigger(const Instrument& instrument, CanDecodeFields& page);
/// The source, its level, the rate (while detecting, the last manual one) and the input line.
void CopyCanToTrigger(Instrument& instrument, const CanDecodeFields& page);

/// The identifier's width for the condition, or 0 when it matches none.
int CanIdBits(CanCondition condition);
bool CanMatchesData(CanCondition condition);

/// Stores the data bytes as typed: the count is that of the last byte not left empty, and empty bytes before it
/// match anything.
void SetCanData(CanTrigger& trigger, std::span<const std::string, CanTrigger::kDataBytes> texts);

} // namespace kiv
