#include "display/core/reference_trace.h"

#include "analysis/core/pass_fail_window.h"
#include "display/core/row_scale.h"
#include "instrument/instrument.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

/// The tolerance of the level counts in these parts of the grid's height.
constexpr int kToleranceLevels = 500;

/// Indexes of a reference's values, both included.
struct ValueSpan
{
    std::int64_t first = 0;
    std::int64_t last = -1;
};

std::int64_t TimeOf(const RefSlot& reference, std::int64_t index)
{
    return SaturatingAdd(reference.Start, SaturatingMul(index, reference.Period));
}

/// From the last value at or before `from` to the last at or before `to`.
ValueSpan ValuesBetween(const RefSlot& reference, std::int64_t from, std::int64_t to)
{
    const auto indexAt = [&](std::int64_t time) {
        return MulDiv(SaturatingSub(time, reference.Start), 1, reference.Period, Rounding::Down);
    };
    return {std::max<std::int64_t>(indexAt(from), 0),
            std::min<std::int64_t>(indexAt(std::min(to, reference.End)), std::ssize(reference.Data) - 1)};
}

/// Places a reference's values: time 0 of `columns` lies at the column `origin`.
class ReferencePlotter
{
public:
    ReferencePlotter(const RefSlot& reference, const Rect& grid, const ColumnScale& columns, int origin)
        : m_reference(reference), m_grid(grid), m_columns(columns), m_origin(origin + WholePixels(reference.PhaseOfs))
    {
    }

    Point At(std::int64_t time, std::int64_t index) const
    {
        const std::int64_t row = ReferenceRow(m_reference, m_grid, m_reference.Data[static_cast<std::size_t>(index)]);
        return {m_origin + WholePixels(m_columns.ToPixel(time)), WholePixels(static_cast<double>(row))};
    }

private:
    const RefSlot& m_reference;
    Rect m_grid;
    ColumnScale m_columns;
    int m_origin;
};

/// Covers what a rectangle that reaches `reach` to all sides sweeps on its way along a line to the right.
void CoverLine(PassFailColumnLimits& limits, Point from, Point to, Size reach)
{
    const auto rowAt = [&](int x) {
        return from.y + (to.y - from.y) * static_cast<double>(x - from.x) / (to.x - from.x);
    };
    const int lastColumn = std::min(to.x + reach.cx, PassFailColumnLimits::kColumns - 1);
    for (int x = std::max(from.x - reach.cx, 0); x <= lastColumn; ++x)
    {
        const double entry = x - reach.cx <= from.x ? from.y : rowAt(x - reach.cx);
        const double exit = x + reach.cx >= to.x ? to.y : rowAt(x + reach.cx);
        limits.Cover(x, WholePixels(std::floor(std::min(entry, exit))) - reach.cy, x,
                     WholePixels(std::ceil(std::max(entry, exit))) + reach.cy);
    }
}

} // namespace

bool IsReferenceDrawable(const Instrument& instrument, int slot)
{
    if (slot < 0 || slot >= kRefSlotCount || !instrument.references.HasValues(slot))
        return false;
    const RefSlot& reference = instrument.references.slots[slot];
    return reference.VoltDiv > 0 && reference.Period > 0 && reference.TimeDiv > 0 &&
           SpanFromTimeBase(reference.TimeDiv) > 0;
}

Polyline ReferencePoints(const Instrument& instrument, int slot)
{
    if (!IsReferenceDrawable(instrument, slot))
        return {};
    const RefSlot& reference = instrument.references.slots[slot];
    const Rect& grid = instrument.layout.m_rcWave;
    const bool selected = instrument.references.m_iRefState[slot] == RefState::Selected;
    const std::int64_t position = selected ? reference.HorzOrigin : instrument.view.m_i64SavedPos.reference[slot];
    const ColumnScale columns =
        MakeColumnScale(instrument, reference.TimeDiv, SaturatingAdd(position, reference.TrigOfs));

    const std::int64_t leftEdge = SaturatingSub(-columns.span / 2, columns.position);
    const ValueSpan values =
        ValuesBetween(reference, leftEdge, SaturatingAdd(SaturatingAdd(leftEdge, columns.span), reference.Period));
    const int step =
        QuickDrawStep(static_cast<double>(columns.span) / columns.columns / static_cast<double>(reference.Period));

    const ReferencePlotter plotter(reference, grid, columns, CentreColumnOf(grid));
    Polyline points;
    for (std::int64_t index = values.first; index <= values.last; index += step)
        points.push_back(plotter.At(TimeOf(reference, index), index));
    return points;
}

std::optional<PassFailColumnLimits> ComputePassFailMask(const Instrument& instrument, int slot)
{
    if (!IsReferenceDrawable(instrument, slot))
        return std::nullopt;
    const RefSlot& reference = instrument.references.slots[slot];
    const Rect& grid = instrument.layout.m_rcWave;
    const ColumnScale columns = MakeColumnScale(instrument, reference.TimeDiv);
    const std::optional<MaskWindow> window = MaskWindowOf(reference);
    const ValueSpan values = window ? ValuesBetween(reference, window->firstPs, window->lastPs) : ValueSpan{};
    if (values.first > values.last)
        return std::nullopt;

    const PassFailState& settings = instrument.passFail;
    const Size reach{
        WholePixels(TimeToPixelRounded(instrument, SaturatingMul(reference.Period, settings.iPassFailTime))),
        settings.iPassFailVolt * RowsOf(grid) / kToleranceLevels};
    const ReferencePlotter plotter(reference, grid, columns, grid.left);

    PassFailColumnLimits limits{.horzPosPs = columns.position};
    const Point first = plotter.At(0, values.first);
    Point previous = first;
    int highest = previous.y;
    int lowest = previous.y;
    CoverLine(limits, previous, previous, reach);
    for (std::int64_t index = values.first + 1; index <= values.last; ++index)
    {
        const Point point = plotter.At(SaturatingMul(index - values.first, reference.Period), index);
        if (point != previous)
            CoverLine(limits, previous, point, reach);
        highest = std::min(highest, point.y);
        lowest = std::max(lowest, point.y);
        previous = point;
    }
    // What precedes the first value and follows the last is unknown, yet the time tolerance lets a frame show it. So
    // both ends of the mask let through every level of the reference.
    limits.Cover(first.x - reach.cx, highest - reach.cy, first.x, lowest + reach.cy);
    limits.Cover(previous.x - 1, highest - reach.cy, previous.x + reach.cx, lowest + reach.cy);
    return limits;
}

std::vector<Polyline> MaskOutlines(const PassFailColumnLimits& limits)
{
    const auto isCovered = [&](int x) {
        return x < PassFailColumnLimits::kColumns && limits.columns[x].top <= limits.columns[x].bottom;
    };
    std::vector<Polyline> outlines;
    for (int x = 0; x < PassFailColumnLimits::kColumns; ++x)
    {
        if (!isCovered(x))
            continue;
        const int start = x;
        Polyline& outline = outlines.emplace_back();
        for (; isCovered(x); ++x)
            outline.push_back({x, limits.columns[x].top});
        for (int back = x - 1; back >= start; --back)
            outline.push_back({back, limits.columns[back].bottom});
        outline.push_back(outline.front());
    }
    return outlines;
}

} // namespace kiv
