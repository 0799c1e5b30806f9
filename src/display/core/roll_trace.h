// The traces of roll mode: the stream as it arrives, or a recording from the logger's file.
#pragma once

#include "display/core/columns.h"

#include <cstdint>
#include <vector>

namespace kiv
{

class LogMapFile;
struct Instrument;

/// The logger's file is open, and the logger is recording or a recording has been loaded.
bool IsLogShown(const Instrument& instrument, const LogMapFile& log);

/// Owns the working memory, so that the ten repaints a second allocate nothing.
class RollTrace
{
public:
    /// The points of channel 0 or 1, valid until the next call. `written` is the value of m_iRollIndex, read once for
    /// both channels: the capture thread goes on writing behind it. Hold the drawing lock.
    const Polyline& Map(const Instrument& instrument, const LogMapFile& log, int channel, int written);

private:
    std::vector<std::int16_t> m_codes;
    Trace m_trace;
    Polyline m_points;
};

} // namespace kiv
