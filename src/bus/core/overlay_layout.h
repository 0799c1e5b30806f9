// Where the decoded fields fall on the screen, and what they say.
#pragma once

#include "base/geometry.h"
#include "bus/core/decoded_frame.h"
#include "instrument/view_geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kiv
{

/// The mapping from the samples of the bit stream to the columns of the trace area or of the zoom window.
struct OverlayAxis
{
    int ColumnOf(std::int64_t sample) const;

    Rect area; ///< with its right column and bottom row
    ColumnScale scale;
    std::int64_t firstSample = 0;
    std::int64_t firstSamplePs = 0;
    std::int64_t samplePeriodPs = 1;
};

/// The window as the trace layer has computed it.
struct OverlayWindow
{
    int firstSample = 0;
    std::int64_t startPs = 0;    ///< the time of that sample
    std::int64_t positionPs = 0; ///< the horizontal position with which the channels are drawn in the trace area
    bool zoom = false;           ///< the zoom window, which shows the whole record
};

/// Hold the drawing lock.
OverlayAxis MakeOverlayAxis(const Instrument& instrument, const OverlayWindow& window);

struct OverlayBox
{
    int left = 0;
    int right = 0; ///< beyond the area for a field that runs out of it
    std::string text;
    Colour colour = kWhite; ///< of the text, on the screen
};

/// The boxes in the area from left to right; between them the bus is idle. Fields that share a column become one box
/// without width or text, so the work depends on the area's width and not on the length of the record.
/// Without `convert` there are no texts, and so no boxes.
std::vector<OverlayBox> LayOutOverlay(const DecodedFrame& frame, KivDataConvFunction* convert, const OverlayAxis& axis);

/// A count, then that many item words.
using PacketWords = std::array<std::int32_t, 1 + kMostWordsPerField>;

/// The words of the field that begins at item `first`; none beyond the last item.
PacketWords CollectPacketWords(const DecodedFrame& frame, std::size_t first);

} // namespace kiv
