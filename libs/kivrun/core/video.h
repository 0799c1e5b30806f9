// Composite video: making a test picture, and finding the sync pulses of any signal as a sync separator does.
#pragma once

#include "hwapi/trigger_record.h"
#include "kivrun/core/signal.h"

#include <vector>

namespace kiv::sim
{

enum class VideoStandard
{
    Ntsc,
    Pal
};

/// Two interlaced fields of grey bars, from the sync tip at `levels.lowMv` to white at `levels.highMv`.
Signal VideoSignal(VideoStandard standard, Levels levels);

/// The starts of the sync pulses that a video trigger fires on; none for a signal that is not video.
/// `line` counts from 1 through both fields; 0 is any line.
std::vector<Phase> FindVideoTriggers(const Signal& signal, VideoMode mode, int line);

} // namespace kiv::sim
