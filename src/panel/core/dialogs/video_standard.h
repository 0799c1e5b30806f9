// The video trigger's standards, and telling them apart by the sync pulses of a captured field.
#pragma once

#include "instrument/acquisition_state.h"

#include <optional>
#include <span>

namespace kiv
{

constexpr int LinesPerFrame(VideoStandard standard)
{
    return standard == VideoStandard::Ntsc ? 525 : 625;
}

inline constexpr std::int32_t kLowestLineMillihertz = 10'000'000;
inline constexpr std::int32_t kHighestLineMillihertz = 20'000'000;

/// What the hardware counts lines by.
VideoLineBlock VideoLineBlockOf(const TriggerOptions& options);

struct VideoSignal
{
    VideoStandard standard;
    std::int32_t lineMillihertz;
};

inline constexpr std::int64_t kVideoSampleRate = 20'000'000;

/// `codes` begin in a field's sync interval and last longer than the field; sync tips lie below `threshold`.
std::optional<VideoSignal> RecogniseVideo(std::span<const std::int16_t> codes, int threshold);

} // namespace kiv
