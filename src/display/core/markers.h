// The shapes of the handles that the user drags: ground markers, trigger markers and cursors.
#pragma once

#include "display/core/screen_items.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kiv
{

/// A tag in the margin left of the grid that points at a trace's zero.
struct OffsetMarker
{
    std::array<Point, 5> outline;
    Rect area;
    std::string label;
    int colour = palette::kWhite;
    bool outlinedOnPaper = false;
};

/// Later markers cover earlier ones. Their areas are entered in `hits`.
std::vector<OffsetMarker> PlaceOffsetMarkers(const Instrument& instrument, const TraceColours& colours, HitAreas& hits);

struct Segment
{
    Point from;
    Point to;
};

/// A line with, at an edge of the grid, a triangle. A handle whose place is off the grid becomes such a flag.
struct Handle
{
    Segment line;
    std::optional<std::array<Point, 3>> triangle;
    Rect area; ///< Where the pointer grabs it.
    int colour = palette::kWhite;
    bool dotted = false;
    bool darkRim = false; ///< Sets the triangle off against a trace of its own colour.
};

enum class TriggerLevel
{
    A,
    B
};

struct LevelSource
{
    int channel = 0;
    int colour = palette::kWhite;
};

/// The channel that a trigger level applies to. Nothing for the external input, and for a level B that the trigger
/// type does not use or that would double level A.
std::optional<LevelSource> SourceOfLevel(const Instrument& instrument, const TraceColours& colours, TriggerLevel level);

/// The marker at the right edge and, while it is dragged, its line across the grid. Empty in roll mode.
std::vector<Handle> PlaceLevelMarker(const Instrument& instrument, const TraceColours& colours, TriggerLevel level);

/// The time that the trigger position marker stands for, in picoseconds.
std::int64_t TriggerMarkerTime(const Instrument& instrument);

/// The marker at the top edge and, after it, that of a selected reference. Empty in roll mode.
std::vector<Handle> PlaceTriggerPosition(const Instrument& instrument);

/// The reference whose cursors and scales are shown; null while none is selected.
const RefSlot* SelectedReference(const Instrument& instrument);

/// The first and the second line of a cursor pair. A selected reference has cursors of its own.
std::vector<Handle> PlaceTimeCursors(const Instrument& instrument, const TraceColours& colours);
std::vector<Handle> PlaceVoltCursors(const Instrument& instrument, const TraceColours& colours);

} // namespace kiv
