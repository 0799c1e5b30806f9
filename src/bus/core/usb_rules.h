// The USB 1.1 decode page's and trigger dialog's own rules.
#pragma once

#include "hwapi/decode_bus_fields.h"

namespace kiv
{

struct Instrument;

inline constexpr int kUsbThresholdHighestMv = 5000;
inline constexpr std::int64_t kUsbDefaultThresholdUv = 1'600'000;
inline constexpr int kUsbMarkedPidChoices = 10;

/// Lists' indexes within their lists, and D- off D+'s channel.
void RepairUsbPage(UsbDecodeFields& page, int channelCount);
/// The data format stays as chosen; the block is marked as filled.
void SetUsbPageDefaults(UsbDecodeFields& page);
/// D+ and D- on the trigger's sources at their levels, and the trigger's speed.
void FollowUsbTrigger(const Instrument& instrument, UsbDecodeFields& page);
void CopyUsbToTrigger(Instrument& instrument, const UsbDecodeFields& page);

} // namespace kiv
