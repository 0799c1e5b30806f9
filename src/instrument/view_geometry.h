// The horizontal geometry of the screen: times to columns and back, the selected view, and the scroll bar's thumb.
// Times are picoseconds from the trigger.
#pragma once

#include "base/geometry.h"
#include "instrument/selection.h"

#include <cstdint>
#include <optional>

namespace kiv
{

class Shell;
struct Instrument;

// Which of two descriptions of the record is meant.
enum class Of
{
    Record, // the frame in the sample buffers
    View,   // the settings in force
};

// The time across the ten divisions.
std::int64_t GetScreenSpan(const Instrument& instrument, Of which);

// The duration of the captured record, or of the one that the settings ask for.
std::int64_t GetRecordDuration(const Instrument& instrument, Of which);

// The record within which the view moves: the captured one, or, while capture runs and the frame in the buffers was
// taken before the record length or the time base last changed, the record that the coming frames will have. So a
// position set for the new record is not cut to the old one by the frames still on their way.
std::int64_t ViewedRecordDuration(const Instrument& instrument);

// The column of time 0 at position 0, from the grid's left edge: the centre, or the last column in roll mode.
int ReferenceColumn(const Instrument& instrument);

// The mapping from time to column as a value, for loops that map many points.
struct ColumnScale
{
    // Columns far off the screen stop here, well within what GDI can draw.
    static constexpr std::int64_t kFarthestColumn = 1 << 26;

    // The distance from the reference column. Positive distances are rounded, negative ones truncated.
    int ToPixel(std::int64_t time) const;

    std::int64_t span = 1;
    std::int64_t position = 0;
    int columns = 0;
};

// Here and below, an absent time base or position stands for the view's (i64TimeDiv, m_i64HorzPos).
using OptionalTime = std::optional<std::int64_t>;

ColumnScale MakeColumnScale(const Instrument& instrument, OptionalTime timeDiv = {}, OptionalTime position = {});

// The distance of `time` from the reference column.
int TimeToPixel(const Instrument& instrument, std::int64_t time, OptionalTime timeDiv = {}, OptionalTime position = {});

// The columns that a time distance covers in the view, to the nearest.
int TimeToPixelRounded(const Instrument& instrument, std::int64_t distance);

// The time at a column counted from the grid's left edge; PixelToTime rounds it to whole sample periods.
std::int64_t PixelToTime(const Instrument& instrument, int column, OptionalTime timeDiv = {},
                         OptionalTime position = {});
std::int64_t PixelToTimeRaw(const Instrument& instrument, int column, OptionalTime timeDiv = {},
                            OptionalTime position = {});

// Selects a channel, a reference or a spectrum, each with the position it had. Refuses anything else, the math trace
// too: store Selection::Math() in m_iSelect directly.
bool SetViewMode(Instrument& instrument, Shell& shell, Selection selection);

// Places the thumb for the current selection. Call it after any change of time base, record, window size, spectrum
// zoom or selection. It never waits for the window, so it may be called under a lock.
void RecalcViewWindow(Instrument& instrument, Shell& shell);

// Places the thumb for the position within a record of that duration; a reference view takes the slot's own values.
// A record that fits the screen resets the position to 0.
void SetViewWindow(Instrument& instrument, std::int64_t timeDiv, std::int64_t duration);

// The inverse: sets the position from the thumb, within the record, and asks for the measurements to follow.
void PositionFromScrollBar(Instrument& instrument);

// Invalidates the area and 30 pixels to either side, as far as the thumb can stand out of the scroll bar.
void InvalidateWide(Shell& shell, const Rect& area);

} // namespace kiv
