// Finds the standard of the video signal on the current channel, with captures of its own.
#pragma once

#include "panel/core/dialogs/video_standard.h"

namespace kiv
{

class HardwareLibrary;
class Worker;
struct Instrument;

struct VideoFinding
{
    enum class Outcome
    {
        Found,
        Error,
        NoSignal
    };

    Outcome outcome = Outcome::Error;
    VideoSignal signal{};
};

/// A job for `thread`. It stops a running acquisition first, and leaves settings and run state as it found them.
VideoFinding IdentifyVideo(Instrument& instrument, HardwareLibrary& hardware, const Worker& thread);

} // namespace kiv
