// The MIL-STD-1553 decode page's and trigger dialog's own rules.
#pragma once

#include "base/bit_pattern.h"
#include "hwapi/decode_bus_fields.h"

namespace kiv
{

inline constexpr int kMilLevelLimitMv = 10000;
inline constexpr std::int64_t kMilDefaultLevelAUv = 2'500'000;
inline constexpr std::int64_t kMilDefaultLevelBUv = -2'500'000;
inline constexpr int kMilDefaultToleranceIndex = 9;
inline constexpr int kMilLastTimeIndex = kMilTimeChoices - 1;
inline constexpr std::int32_t kMilDefaultShorterGapBits = 2;
inline constexpr std::int32_t kMilDefaultLongerGapBits = 10;

/// Lists' indexes within their lists; the levels stay as they are, for the sliders to bound.
void RepairMilPage(MilStd1553DecodeFields& page, int channelCount);
/// Also marks the block as filled.
void SetMilPageDefaults(MilStd1553DecodeFields& page);

/// One field of a word: `bits` wide, `shift` bits above bit 0 (the parity bit).
ValueMask MilFieldOf(const MilWordPattern& word, int shift, int bits);
/// Replaces the field's bits; the other fields stay.
void SetMilField(MilWordPattern& word, int shift, int bits, ValueMask field);
void SetMilTriggerDefaults(MilTrigger& trigger);

} // namespace kiv
