// From time base, record length, model and channel selection to sample rates, decimation and the trigger position.
// Times are picoseconds, rates samples per second.
#pragma once

#include "hwapi/device_record.h"
#include "instrument/view_geometry.h"

#include <cstdint>

namespace kiv
{

class HardwareLibrary;
class Shell;
struct Instrument;

// The rate at which `depth` samples span ten divisions of `divisionTime`, as near as the model allows.
std::int64_t SelectSampleRate(const Instrument& instrument, HardwareLibrary& hardware, std::int64_t divisionTime,
                              std::int32_t depth);
// The same for the time base and the record length in force.
std::int64_t SelectSampleRate(const Instrument& instrument, HardwareLibrary& hardware);

// How long `count` samples last at the rate selected for them.
std::int64_t GetRecordTime(const Instrument& instrument, HardwareLibrary& hardware, std::int64_t divisionTime,
                           std::int32_t count);

std::int64_t GetSampleRate(const Instrument& instrument, Of which);

// The highest rate of both channels together.
std::int64_t MaxSampleRate(const Instrument& instrument);

// In samples, for the models without on-board calibration.
std::int32_t LongestSoftwareCalRecord(ModelCode model);

// The frame was taken at the high rate for a single channel: its even samples lie in that channel's buffer and its odd
// ones in the partner's. Never so with on-board calibration.
bool IsFrameInterleaved(const Instrument& instrument);

inline constexpr int kEveryUnit = -1;

// The settings make the unit (or kEveryUnit) run its two converters as one channel.
bool IsHighRateSingleChannel(const Instrument& instrument, int unit = kEveryUnit);
bool HasChannelOff(const Instrument& instrument, int unit = kEveryUnit);

// The delayed trigger is on, and the unit can honour it.
bool IsDelayInEffect(const Instrument& instrument);

// The 512K model's longest frame has its trigger at a sixteenth of the record, not in the middle.
bool HasTriggerAtSixteenth(const Instrument& instrument, Of which = Of::Record);

// Derives iNewTrPos from the trigger record's time position or, with the delay in effect, limits the delay.
void UpdateTriggerPosition(Instrument& instrument, HardwareLibrary& hardware, Shell& shell, Of which);

// 0 at the start of the record, 100 at its end. Brings iNewTrPos within the record first.
double GetTriggerPositionPercent(Instrument& instrument);

// Sets m_i64RateFactor from the record length.
void UpdateRateLimit(Instrument& instrument);

// Hold-off ticks as a time, at the resolution in force.
std::int64_t ScaleByBits(const Instrument& instrument, std::int32_t ticks);

// Sets iSecBlock and the trigger record's buffer length from the record length; nothing with on-board calibration.
// It only posts to the window, so it may be called under a lock.
void UpdateDecimation(Instrument& instrument, Shell& shell);

} // namespace kiv
