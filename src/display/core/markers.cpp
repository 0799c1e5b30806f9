#include "display/core/markers.h"

#include "base/format.h"
#include "display/core/math_trace.h"
#include "display/core/row_scale.h"
#include "display/core/screen_window.h"
#include "display/core/shown_channels.h"
#include "instrument/sample_rate.h"
#include "instrument/view_geometry.h"

namespace kiv
{
namespace
{

/// The pole on which a flag stands off its edge, in pixels.
constexpr int kStem = 5;
/// How far beside a time cursor the pointer still grabs it.
constexpr int kCursorReach = 3;
/// In m_fCsrLast the voltage pair follows the time pair.
constexpr int kFirstVoltLine = 2;

OffsetMarker MakeOffsetMarker(const Layout& layout, int ground, std::string label, int colour)
{
    const int half = layout.iWinSize * 3 / 2;
    const int left = layout.m_rcScope.left + layout.iWinSize / 4;
    const int tip = layout.m_rcWave.left;
    const int y = RowOfUnits(layout.m_rcWave, ground);
    return {{{{tip, y}, {tip - half, y - half}, {left, y - half}, {left, y + half}, {tip - half, y + half}}},
            {left, y - half, tip, y + half},
            std::move(label),
            colour};
}

/// A flag hanging from the top edge. Its triangle spreads `toLeft` and `toRight` of the pole.
Handle TopFlag(const Layout& layout, int x, int toLeft, int toRight)
{
    const int size = layout.iWinSize;
    const int top = layout.m_rcWave.top;
    const Point tip{x, top + size + kStem};
    return {.line = {tip, {x, top}},
            .triangle = {{tip, {x - toLeft, top + kStem}, {x + toRight, top + kStem}}},
            .area = {x - size, top, x + size, tip.y}};
}

/// The flag for a column that lies off the grid, if it does. The grid reaches one column past its right edge.
std::optional<Handle> SideFlag(const Layout& layout, int x)
{
    if (x < layout.m_rcWave.left)
        return TopFlag(layout, layout.m_rcWave.left, 0, layout.iWinSize);
    if (x > layout.m_rcWave.right + 1)
        return TopFlag(layout, layout.m_rcWave.right - 1, layout.iWinSize, 0);
    return std::nullopt;
}

Handle PositionMarker(const Layout& layout, int distance, int colour)
{
    const int x = CentreColumnOf(layout.m_rcWave) + distance;
    Handle marker = SideFlag(layout, x).value_or(TopFlag(layout, x, layout.iWinSize, layout.iWinSize));
    marker.colour = colour;
    return marker;
}

Handle TimeCursor(const Layout& layout, int x, bool active)
{
    const Rect& grid = layout.m_rcWave;
    return SideFlag(layout, x).value_or(Handle{.line = {{x, grid.top}, {x, grid.bottom}},
                                               .area = {x - kCursorReach, grid.top, x + kCursorReach, grid.bottom},
                                               .dotted = !active});
}

Handle VoltCursor(const Layout& layout, int position, bool active)
{
    const Rect& grid = layout.m_rcWave;
    const int size = layout.iWinSize;
    const int height = UnitsToRows(grid, position) + RowsOf(grid) / 2;
    if (height >= 0 && height <= RowsOf(grid))
    {
        const int y = grid.bottom - height + 1;
        return {.line = {{grid.left, y}, {grid.right, y}},
                .area = {grid.left, y - size, grid.right, y + size},
                .dotted = !active};
    }

    const int edge = height < 0 ? grid.bottom : grid.top;
    const int inwards = height < 0 ? -size : size;
    const Point tip{grid.left + size + kStem, edge};
    return {.line = {{grid.left, edge}, tip},
            .triangle = {{tip, {grid.left + kStem, edge}, {grid.left + kStem, edge + inwards}}},
            .area = {grid.left, edge - size, tip.x, edge + size}};
}

int LevelRow(const Instrument& instrument, TriggerLevel level, int channel)
{
    const ChannelSettings& channels = instrument.channels;
    const RowScale scale =
        MakeRowScale(instrument.layout.m_rcWave, channels.iGnd[channel], channels.imvVoltDiv[channel] * 1000.0);
    const double microvolts = level == TriggerLevel::A ? static_cast<double>(channels.i64VoltThres[channel]) *
                                                             DisplaySign(instrument, channel)
                                                       : static_cast<double>(channels.i64VoltThresB[channel]);
    return scale.TruncatedRow(microvolts) + 1;
}

Handle LevelMarker(const Layout& layout, int y)
{
    const Rect& grid = layout.m_rcWave;
    const int size = layout.iWinSize;
    const int left = grid.right - 2 * size;
    if (y >= grid.top && y <= grid.bottom)
    {
        const int half = size * 3 / 2;
        return {.line = {{left, y}, {grid.right, y}},
                .triangle = {{Point{left, y}, {left + half, y - half}, {left + half, y + half}}},
                .area = {left, y - half, grid.right, y + half},
                .darkRim = true};
    }

    const int edge = y < grid.top ? grid.top : grid.bottom;
    const int inner = y < grid.top ? edge + size : edge - size;
    return {.line = {{left, edge}, {grid.right, edge}},
            .triangle = {{Point{left, edge}, {left + size, edge}, {left + size, inner}}},
            .area = Rect{left, edge, grid.right, inner}.Normalized()};
}

/// A selected reference without values has no cursors.
bool HasCursors(const Instrument& instrument)
{
    return !instrument.view.m_iSelect.IsReference() || SelectedReference(instrument) != nullptr;
}

} // namespace

std::vector<OffsetMarker> PlaceOffsetMarkers(const Instrument& instrument, const TraceColours& colours, HitAreas& hits)
{
    std::vector<OffsetMarker> markers;
    const auto add = [&](Rect& hit, int ground, std::string label, int colour) -> OffsetMarker& {
        markers.push_back(MakeOffsetMarker(instrument.layout, ground, std::move(label), colour));
        hit = markers.back().area;
        return markers.back();
    };

    const References& references = instrument.references;
    for (int slot = kRefSlotCount - 1; slot >= 0; --slot)
    {
        if (references.m_iRefState[slot] == RefState::Empty)
            continue;
        const int colour = references.m_iRefState[slot] == RefState::Selected ? palette::kWhite : palette::kGrey;
        add(hits.referenceMarker[slot], references.slots[slot].Ground, Format("R%d", slot + 1), colour)
            .outlinedOnPaper = true;
    }
    for (int channel = kMaxChannels - 1; channel >= 0; --channel)
    {
        if (IsChannelShown(instrument, channel))
            add(hits.groundMarker[channel], instrument.channels.iGnd[channel], Format("%d", channel + 1),
                colours.channel[channel]);
    }
    if (HasMathScale(instrument.math.iMath))
        add(hits.mathMarker, instrument.math.m_iMathPos, "M", palette::kRed);
    if (const SpectrumState& spectrum = instrument.spectrum; spectrum.IsOn())
        add(hits.spectrumMarker[spectrum.iFFTType == FftType::Linear ? 0 : 1], spectrum.Baseline(), "F", palette::kRed);
    if (instrument.display.m_fTimeBarEnable)
        add(hits.timeScaleMarker, instrument.display.m_iTimeBarGnd, "T", palette::kWhite).outlinedOnPaper = true;
    return markers;
}

std::optional<LevelSource> SourceOfLevel(const Instrument& instrument, const TraceColours& colours, TriggerLevel level)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    const TriggerLevelUse use = LevelsOf(trigger.type);
    const bool onSourceA = level == TriggerLevel::A || use.secondLevelA;
    const TriggerInput input = onSourceA ? trigger.SourceA() : trigger.SourceB();
    const int channel = onSourceA ? trigger.SourceChannel() : trigger.SourceBChannel();

    if ((input != TriggerInput::First && input != TriggerInput::Second) || !instrument.devices.HasChannel(channel))
        return std::nullopt;
    if (level == TriggerLevel::A)
        return LevelSource{channel, colours.channel[channel]};
    if (!use.levelB || (!onSourceA && input == trigger.SourceA()))
        return std::nullopt;
    return LevelSource{channel, onSourceA ? palette::kWhite : colours.channel[channel]};
}

std::vector<Handle> PlaceLevelMarker(const Instrument& instrument, const TraceColours& colours, TriggerLevel level)
{
    const std::optional<LevelSource> source = SourceOfLevel(instrument, colours, level);
    const bool unused = level == TriggerLevel::A && !LevelsOf(instrument.KvTrig.type).levelA;
    if (!source || unused || instrument.roll.m_fRollMode)
        return {};

    const Rect& grid = instrument.layout.m_rcWave;
    const int y = LevelRow(instrument, level, source->channel);
    std::vector<Handle> handles{LevelMarker(instrument.layout, y)};
    handles.front().colour = source->colour;

    const DragMode drag = level == TriggerLevel::A ? DragMode::LevelA : DragMode::LevelB;
    if (instrument.pointer.m_iDragMode == drag && y >= grid.top && y <= grid.bottom)
        handles.push_back({.line = {{grid.left, y}, {grid.right, y}}, .colour = source->colour, .dotted = true});
    return handles;
}

std::int64_t TriggerMarkerTime(const Instrument& instrument)
{
    return IsDelayInEffect(instrument) ? SaturatingSub(0, instrument.KvTrig.delayPs) : instrument.KvTrig.positionPs;
}

std::vector<Handle> PlaceTriggerPosition(const Instrument& instrument)
{
    if (instrument.roll.m_fRollMode)
        return {};
    const int distance = TimeToPixel(instrument, TriggerMarkerTime(instrument), {}, ChannelViewPosition(instrument));
    std::vector<Handle> handles{PositionMarker(instrument.layout, distance, palette::kRed)};
    if (const RefSlot* reference = SelectedReference(instrument))
    {
        const int own = TimeToPixel(instrument, reference->TrigPos, reference->TimeDiv, reference->HorzOrigin);
        handles.push_back(PositionMarker(instrument.layout, own, palette::kWhite));
    }
    return handles;
}

const RefSlot* SelectedReference(const Instrument& instrument)
{
    const std::optional<int> slot = instrument.references.FirstSelected();
    if (!slot || !instrument.view.m_iSelect.IsReference())
        return nullptr;
    const RefSlot& reference = instrument.references.slots[*slot];
    return reference.TimeDiv > 0 ? &reference : nullptr;
}

std::vector<Handle> PlaceTimeCursors(const Instrument& instrument, const TraceColours& colours)
{
    if (!HasCursors(instrument))
        return {};
    const RefSlot* reference = SelectedReference(instrument);
    const ColumnScale scale = reference ? MakeColumnScale(instrument, reference->TimeDiv, reference->HorzOrigin)
                                        : MakeColumnScale(instrument);
    const Rect& grid = instrument.layout.m_rcWave;
    const int origin = instrument.roll.m_fRollMode ? grid.right + 1 : CentreColumnOf(grid);

    std::vector<Handle> lines;
    for (const std::int64_t time : reference ? reference->TimeCursor : instrument.cursors.i64CsrTime)
    {
        lines.push_back(
            TimeCursor(instrument.layout, origin + scale.ToPixel(time), instrument.cursors.m_fCsrLast[lines.size()]));
        lines.back().colour = reference ? palette::kWhite : colours.cursor;
    }
    return lines;
}

std::vector<Handle> PlaceVoltCursors(const Instrument& instrument, const TraceColours& colours)
{
    if (!HasCursors(instrument))
        return {};
    const RefSlot* reference = SelectedReference(instrument);

    std::vector<Handle> lines;
    for (const int position : reference ? reference->VoltCursor : instrument.cursors.m_iCsrVolt)
    {
        lines.push_back(
            VoltCursor(instrument.layout, position, instrument.cursors.m_fCsrLast[kFirstVoltLine + lines.size()]));
        lines.back().colour = reference ? palette::kWhite : colours.cursor;
    }
    return lines;
}

} // namespace kiv
