// The LIN decode page's and trigger dialog's own rules.
#pragma once

#include "base/bit_pattern.h"
#include "hwapi/decode_bus_fields.h"

#include <array>
#include <string_view>

namespace kiv
{

struct Instrument;

inline constexpr std::array<std::int32_t, 9> kLinRates = {300, 600, 1200, 2400, 4800, 9600, 10400, 19200, 20000};
inline constexpr std::int32_t kLinDefaultTriggerRate = 9600;
inline constexpr int kLinThresholdHighestMv = 5000;
inline constexpr std::int64_t kLinDefaultThresholdUv = 1'600'000;
inline constexpr std::int64_t kLinExternalThresholdUv = 2'500'000;
inline constexpr int kLinConditionChoices = 13;

/// A threshold outside 0..5 V becomes 2.5 V; a version, checksum or source that no list offers becomes the first.
void RepairLinPage(LinDecodeFields& page, int channelCount);
/// The trigger's source and level, and its rate.
void FollowLinTrigger(const Instrument& instrument, LinDecodeFields& page);

bool LinMatchesId(LinCondition condition);
bool LinMatchesData(LinCondition condition);

/// An identifier or data byte as typed; an empty or malformed text matches anything.
ValueMask ParseLinPattern(std::string_view text);
/// Hex where each digit is wholly compared or free, else binary.
std::string FormatLinPattern(ValueMask bits);

} // namespace kiv
