#include "display/core/grid_readouts.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "display/core/markers.h"
#include "display/core/math_trace.h"
#include "display/core/screen_texts.h"
#include "instrument/scales.h"
#include "instrument/wo_sys.h"

#include <array>

namespace kiv
{
namespace
{

/// A cursor readout takes two lines.
constexpr std::string_view kBelowOneReadout = "\n\n";

/// The grid without the ticks along its frame.
Rect TextArea(const Layout& layout)
{
    return layout.m_rcWave.Inflated(-layout.iWinSize - 2, -layout.iWinSize);
}

/// Lines count upwards from the bottom of the grid.
Rect LineFromBottom(const Layout& layout, int line)
{
    const Rect area = TextArea(layout);
    const int bottom = area.bottom - line * LineHeight(layout.iWinSize);
    return {area.left, bottom - LineHeight(layout.iWinSize), area.right, bottom};
}

/// The lowest line belongs to the offset of a dragged marker and to the decoded packets.
constexpr int kMathScaleLine = 1;

std::string PairText(std::string_view distance, std::string_view place)
{
    return Format("Δ:%s\n@:%s", distance, place);
}

std::string Reciprocal(std::int64_t picoseconds)
{
    constexpr std::int64_t kMillihertzPicoseconds = 1000 * kPicosecondsPerSecond;
    return woSys::FormatFrequency(picoseconds == 0 ? 0 : kMillihertzPicoseconds / picoseconds);
}

ScreenText TimeReadout(const Instrument& instrument, const TraceColours& colours)
{
    std::array<std::int64_t, 2> times = instrument.cursors.i64CsrTime;
    std::int64_t origin = TriggerMarkerTime(instrument);
    int colour = colours.cursor;
    if (instrument.view.m_iSelect.IsReference())
    {
        const RefSlot* reference = SelectedReference(instrument);
        times = reference ? reference->TimeCursor : std::array<std::int64_t, 2>{};
        origin = 0;
        colour = palette::kWhite;
    }

    const auto [earlier, later] = std::ranges::minmax(times);
    const std::int64_t active = times[instrument.cursors.m_fCsrLast[0] ? 0 : 1];
    const std::string text =
        instrument.cursors.iVertUnit == TimeCursorUnit::Time
            ? PairText(FormatTimeCompact(earlier, later), FormatTimeCompact(origin, active))
            : PairText(Reciprocal(SaturatingSub(later, earlier)), Reciprocal(SaturatingSub(active, origin)));
    return {text, TextArea(instrument.layout), colour};
}

/// What the voltage cursors measure.
struct CursorScale
{
    std::int64_t Microvolts(int line) const
    {
        return MulDiv(std::int64_t{positions[line]} - zeroPosition, perDivisionUv, kUnitsPerDivision) - offsetUv;
    }

    std::array<std::int32_t, 2> positions{};
    std::int64_t zeroPosition = 0; ///< Screen units from the centre line, as the positions are.
    std::int64_t perDivisionUv = 0;
    std::int64_t offsetUv = 0;
    int channel = 0; ///< Whose probe decides between volts and amperes.
    int colour = palette::kWhite;
};

CursorScale ChannelScale(const Instrument& instrument, int channel, int colour)
{
    const ChannelSettings& channels = instrument.channels;
    const std::int64_t probe = channels.iProbe[channel];
    return {instrument.cursors.m_iCsrVolt,
            channels.iGnd[channel] - kScreenCentre,
            channels.imvVoltDiv[channel] * probe * 1000,
            channels.iuvVofs[channel] * probe,
            channel,
            colour};
}

/// In the XY figure the horizontal lines measure source B and the vertical ones source A.
CursorScale XyScale(const Instrument& instrument)
{
    const bool measuresB = instrument.cursors.iCursorFunc == CursorFunc::Horizontal;
    const int source =
        std::clamp(measuresB ? instrument.math.iMathSrcB : instrument.math.iMathSrcA, 0, kMaxChannels - 1);
    CursorScale scale = ChannelScale(instrument, source, palette::kRed);
    scale.offsetUv = 0;
    // The vertical lines count from the right edge of a square grid, which is a division narrower on each side.
    if (!measuresB)
        scale.zeroPosition -= kUnitsPerDivision;
    return scale;
}

CursorScale SelectedScale(const Instrument& instrument, const TraceColours& colours)
{
    const MathState& math = instrument.math;
    const int current = instrument.channels.iCurCh;
    if (math.iMath == MathFunction::Xy)
        return XyScale(instrument);
    if (instrument.view.m_iSelect.IsMath())
    {
        const std::int64_t perDivision = std::int64_t{math.m_iMathVoltDiv} / kDivisionsDown * 1000;
        return {instrument.cursors.m_iCsrVolt, math.m_iMathPos - kScreenCentre, perDivision, 0, current, palette::kRed};
    }
    if (!instrument.view.m_iSelect.IsReference())
        return ChannelScale(instrument, current, colours.channel[current]);
    if (const RefSlot* reference = SelectedReference(instrument))
        return {reference->VoltCursor, std::int64_t{reference->Ground} - kScreenCentre,
                std::int64_t{reference->VoltDiv} * 1000, 0, current};
    return {.channel = current};
}

ScreenText VoltReadout(const Instrument& instrument, const TraceColours& colours)
{
    constexpr double kIrePerMicrovolt = 140 / 1e6;
    const CursorScale scale = SelectedScale(instrument, colours);
    const auto format = [&](std::int64_t microvolts) {
        if (instrument.view.m_iSelect.IsMath())
            return FormatValueUnit(instrument, microvolts);
        if (instrument.cursors.iHorzUnit == VoltCursorUnit::Ire)
            return Format("%.2f IRE", static_cast<double>(microvolts) * kIrePerMicrovolt);
        return FormatChannelLevel(instrument, scale.channel, microvolts);
    };

    const std::int64_t distance = std::abs(scale.Microvolts(0) - scale.Microvolts(1));
    std::string text = PairText(format(distance), format(scale.Microvolts(instrument.cursors.m_fCsrLast[2] ? 0 : 1)));
    if (instrument.cursors.iCursorFunc == CursorFunc::All)
        text.insert(0, kBelowOneReadout);
    return {text, TextArea(instrument.layout), scale.colour};
}

} // namespace

std::vector<ScreenText> PlaceCursorReadouts(const Instrument& instrument, const TraceColours& colours)
{
    const Cursors& cursors = instrument.cursors;
    const bool xy = instrument.math.iMath == MathFunction::Xy;
    std::vector<ScreenText> texts;
    if (cursors.ShowsTimePair() && !xy)
        texts.push_back(TimeReadout(instrument, colours));
    if (cursors.ShowsVoltPair() || (cursors.ShowsTimePair() && xy))
        texts.push_back(VoltReadout(instrument, colours));
    return texts;
}

std::optional<ScreenText> PlaceSpectrumReadout(const Instrument& instrument)
{
    std::string text = instrument.measure.shown.m_strFftText;
    if (!instrument.spectrum.IsOn() || text.empty())
        return std::nullopt;
    // The text itself leaves room for one cursor readout.
    if (instrument.cursors.iCursorFunc == CursorFunc::All)
        text.insert(0, kBelowOneReadout);
    return ScreenText{text, TextArea(instrument.layout), palette::kRed};
}

std::vector<ScreenText> PlaceMeasureReadouts(const Instrument& instrument, const TraceColours& colours)
{
    // Three lines each, which fills the full grid; above the zoom window the readouts move closer together.
    Rect area = TextArea(instrument.layout);
    area.right -= 2 * instrument.layout.iWinSize; // the trigger level markers
    const int pitch = instrument.layout.Rows() / kMeasureListSize;

    std::vector<ScreenText> texts;
    for (int slot = 0; slot < kMeasureListSize; ++slot)
    {
        const MeasListEntry tag = instrument.measure.iMeasureTag[slot];
        if (tag.IsEmpty())
            continue;
        const bool isChannel = !tag.IsReference() && tag.Source() < kMaxChannels;
        texts.push_back(
            {Format("%s%d %s\n%s", isChannel ? "CH" : "REF", tag.Source() + 1,
                    woSys::LoadText(static_cast<TextId>(tag.Id())), instrument.measure.shown.m_strMeasureTag[slot]),
             area.Moved(0, slot * pitch), isChannel ? colours.channel[tag.Source()] : palette::kWhite,
             Anchor::TopRight});
    }
    return texts;
}

std::optional<ScreenText> PlaceMathScale(const Instrument& instrument)
{
    if (!HasMathScale(instrument.math.iMath))
        return std::nullopt;
    return ScreenText{FormatMathScale(instrument) + instrument.measure.shown.m_strMathText,
                      LineFromBottom(instrument.layout, kMathScaleLine), palette::kRed, Anchor::BottomLeft};
}

std::vector<ScreenText> PlaceReferenceScales(const Instrument& instrument, const RefSlot& reference)
{
    const int line = HasMathScale(instrument.math.iMath) ? kMathScaleLine + 1 : 0;
    const std::string time = woSys::FormatTime(DivisionTime(reference.TimeDiv), 2);
    const std::string volts = woSys::FormatVoltage(std::int64_t{reference.VoltDiv} * 1000, false, 1, true);
    return {{"T: " + time, LineFromBottom(instrument.layout, line), palette::kWhite, Anchor::BottomLeft},
            {"V: " + volts, LineFromBottom(instrument.layout, line + 1), palette::kWhite, Anchor::BottomLeft}};
}

} // namespace kiv
