// The ARINC 429 decode page's and trigger dialog's own rules.
#pragma once

#include "hwapi/decode_bus_fields.h"

#include <string>
#include <string_view>

namespace kiv
{

struct Instrument;

inline constexpr int kArincLevelLimitMv = 5000;
inline constexpr std::int64_t kArincDefaultLevelAUv = 2'500'000;
inline constexpr std::int64_t kArincDefaultLevelBUv = -2'500'000;
inline constexpr int kArincDefaultToleranceIndex = 9;
inline constexpr std::int32_t kArincDefaultRate = 12'500;
inline constexpr int kArincDefaultGapBits = 4;
inline constexpr int kArincMaxGapBits = 127;

/// "000 Not Used"; where no name is known for certain, the identifier alone.
std::string Arinc429EquipmentText(int position);

/// Lists' indexes within their lists and levels within -5..5 V (A 2.5 V, B -2.5 V otherwise).
void RepairArincPage(Arinc429DecodeFields& page, int channelCount);
/// Also marks the block as filled.
void SetArincPageDefaults(Arinc429DecodeFields& page);
/// The source and its two trigger levels.
void FollowArincTrigger(const Instrument& instrument, Arinc429DecodeFields& page);
void CopyArincToTrigger(Instrument& instrument, const Arinc429DecodeFields& page);

/// "12.500KHz", "999 Hz".
std::string ArincRateText(std::int32_t bitsPerSecond);
/// A number, times 1000 with a "k" anywhere in the text, else a million with an "M", else 10^9 with a "G".
std::int32_t ReadArincRate(std::string_view text);
void SetArincTriggerDefaults(ArincTrigger& trigger);

} // namespace kiv
