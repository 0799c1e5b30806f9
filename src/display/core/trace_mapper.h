// Turns the live frame into the points of the channel traces, for the grid and for the zoom window.
#pragma once

#include "display/core/columns.h"
#include "display/core/row_scale.h"
#include "hwapi/channels.h"

#include <cstdint>
#include <optional>

namespace kiv
{

struct Instrument;

/// A stretch of the sample buffers, both ends included.
struct SampleWindow
{
    int first = 0;
    int last = 0;
    std::int64_t startPs = 0; ///< The time of `first`.
};

/// The record is so long that, with Quick Draw on, only about ten samples of each column are looked at.
bool IsQuickDrawInEffect(const Instrument& instrument);

/// Above this length, drawing with dots looks at as few samples as Quick Draw does.
constexpr int kLongestExactDotRecord = 1'000'000;

/// The whole record, as the zoom window shows it.
SampleWindow ZoomSampleWindow(const Instrument& instrument);

/// The columns of the zoom window between which the grid's part of the record lies.
struct ZoomHandles
{
    int left = 0;
    int right = 0;
};
ZoomHandles PlaceZoomHandles(const Instrument& instrument);

/// The rows of a channel's millivolts in the grid or the zoom window, with its offset applied.
RowScale ChannelRowScale(const Instrument& instrument, int channel, const Rect& grid);

/// Replaces `points` by the trace in pixels.
void ToPolyline(const Trace& trace, const RowScale& scale, Polyline& points);

/// Keeps the columns of the last frame and view, so that a repaint does not read the record again. Hold the drawing
/// lock for the two mapping operations.
class TraceMapper
{
public:
    /// Computes the screen window and maps it. A channel that is not drawn gets an empty trace.
    void MapScreen(Instrument& instrument);
    /// Maps the whole record to the zoom window. Call it after MapScreen.
    void ZoomSamplesToScreen(const Instrument& instrument);

    const Trace& ScreenTrace(int channel) const { return m_pTracePts[channel].points; }
    const Trace& ZoomTrace(int channel) const { return m_pZoomPts[channel].points; }

private:
    struct Request
    {
        bool operator==(const Request&) const = default;

        std::uint32_t frameSerial = 0;
        SampleRun run;
        ColumnAxis axis;
    };

    struct CachedTrace
    {
        void Update(const Request& request);
        void Clear();

        std::optional<Request> madeFor;
        Trace points;
    };

    /// What the interpolated values were made from.
    struct InterpolatedView
    {
        bool operator==(const InterpolatedView&) const = default;

        int firstSample = 0;
        int factor = 0;
        std::uint32_t hiddenChannels = 0;
    };

    void UpdateWindow(Instrument& instrument);
    void SamplesToScreen(const Instrument& instrument, int channel);
    void SamplesToScreenInterp(const Instrument& instrument, int channel);

    PerChannel<CachedTrace> m_pTracePts;
    PerChannel<CachedTrace> m_pZoomPts;
    std::optional<std::uint32_t> m_windowSerial;
    InterpolatedView m_interpolatedView;
};

} // namespace kiv
