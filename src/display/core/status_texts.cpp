#include "display/core/status_texts.h"

#include "base/format.h"
#include "display/core/markers.h"
#include "display/core/screen_texts.h"
#include "display/core/shown_channels.h"
#include "display/core/trace_mapper.h"
#include "instrument/sample_rate.h"
#include "instrument/wo_sys.h"

#include <array>
#include <string_view>

namespace kiv
{
namespace
{

constexpr int kScalesPerRow = 6;

/// The three status rows. Places along them are fractions of the grid's width.
class StatusRows
{
public:
    /// The rows keep within the scope area, which is all that a new frame repaints and a print shows. The first row
    /// never reaches into the grid, where the traces would cover it; where a small window has no room for two whole
    /// rows below the grid, the second one moves up instead.
    explicit StatusRows(const Layout& layout)
        : m_layout(layout), m_line(LineHeight(layout.iWinSize)),
          m_above(std::max(layout.m_rcWave.top - 5 - m_line, layout.m_rcScope.top)),
          m_below(layout.m_rcWaveFull.bottom + 2),
          m_second(std::min(m_below + m_line - 1, layout.m_rcScope.bottom + 1 - m_line))
    {
    }

    int At(int numerator, int denominator) const
    {
        return m_layout.m_rcWave.left + numerator * m_layout.Columns() / denominator;
    }
    int Right() const { return m_layout.m_rcWave.right; }

    Rect Above(int left, int right) const { return Row(left, right, m_above); }
    Rect First(int left, int right) const { return Row(left, right, m_below); }
    Rect Second(int left, int right) const { return Row(left, right, m_second); }
    /// Whether the second row reaches so far into the first that their letters would touch; a line leaves some room
    /// under its letters.
    bool Cramped() const { return m_below + m_line - m_second > m_line / 3; }
    /// Just inside the bottom of the grid.
    Rect Inside(int left, int right) const { return Row(left, right, m_layout.m_rcWave.bottom - 1 - m_line); }

private:
    Rect Row(int left, int right, int top) const { return {left, top, right, top + m_line}; }

    const Layout& m_layout;
    int m_line;
    int m_above;
    int m_below;
    int m_second;
};

using Texts = std::vector<ScreenText>;

std::string RunStateText(const Instrument& instrument)
{
    constexpr std::array kNames{"Ready", "Trig'd", "Armed", "Auto", "Stop", "Data Transfering...", "Roll"};
    if (instrument.review.m_bReviewSaved)
        return "Waveform Review";
    return kNames[static_cast<std::size_t>(instrument.run.m_iRunState.load())];
}

std::string SampleRateText(const Instrument& instrument)
{
    const int converters = IsFrameInterleaved(instrument) ? 2 : 1;
    std::string text = woSys::FormatFrequency(SaturatingMul(GetSampleRate(instrument, Of::Record), converters * 1000));
    text.resize(text.size() - std::string_view("Hz").size());
    return text + "S/s";
}

void AddChannelScales(Texts& texts, const Instrument& instrument, const TraceColours& colours, HitAreas& hits)
{
    const StatusRows rows(instrument.layout);
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (!IsChannelShown(instrument, channel))
            continue;
        const int left = rows.At(channel % kScalesPerRow, 7);
        const int right = rows.At(channel % kScalesPerRow + 1, 7);
        hits.channelScaleText[channel] = channel < kScalesPerRow ? rows.First(left, right) : rows.Second(left, right);
        texts.push_back(
            {FormatChannelScale(instrument, channel), hits.channelScaleText[channel], colours.channel[channel]});
    }
}

void AddTriggerLevels(Texts& texts, const Instrument& instrument, const TraceColours& colours, HitAreas& hits)
{
    const StatusRows rows(instrument.layout);
    hits.levelAText = rows.First(rows.At(7, 8), rows.Right());
    if (LevelsOf(instrument.KvTrig.type).levelB)
    {
        // Level B's usual place is that of the sixth channel's scale.
        const bool placeTaken = IsChannelShown(instrument, kScalesPerRow - 1);
        hits.levelBText =
            placeTaken ? rows.Second(rows.At(7, 8), rows.Right()) : rows.First(rows.At(6, 8), rows.At(7, 8));
    }

    for (const auto& [level, area] : {std::pair{TriggerLevel::A, hits.levelAText}, {TriggerLevel::B, hits.levelBText}})
    {
        if (const auto source = SourceOfLevel(instrument, colours, level))
            texts.push_back({FormatTriggerLevel(instrument, static_cast<int>(level), source->channel), area,
                             source->colour, Anchor::TopRight});
    }
}

/// Only the first flag that applies is shown.
void AddModeFlag(Texts& texts, const Instrument& instrument)
{
    const StatusRows rows(instrument.layout);
    const auto add = [&](std::string text, const Rect& area, Anchor anchor) {
        texts.push_back({std::move(text), area, palette::kRed, anchor});
    };
    if (instrument.logger.m_fLoggerMode)
        return; // its own mark blinks in this place
    if (instrument.devices.m_fDemo)
    {
        add("DEMO", rows.First(rows.At(21, 20), rows.At(23, 20)), Anchor::Top);
    }
    else if (instrument.engineering.m_fEngineering)
    {
        const int right = instrument.layout.m_rcScope.right - 15;
        add("ENGINEER", rows.First(rows.At(0, 1), right), Anchor::TopRight);
        add(instrument.display.temperatureText, rows.Second(rows.At(0, 1), right), Anchor::TopRight);
    }
    else if (IsQuickDrawInEffect(instrument))
    {
        add("Quick Draw", rows.First(rows.At(1, 1), rows.At(12, 10)), Anchor::Top);
        add("ON", rows.Second(rows.At(1, 1), rows.At(12, 10)), Anchor::Top);
    }
}

void AddDraggedOffset(Texts& texts, const Instrument& instrument, const TraceColours& colours)
{
    const StatusRows rows(instrument.layout);
    const int channel = instrument.pointer.m_iDragMode.load() - DragMode::GroundMarker;
    if (instrument.devices.HasChannel(channel))
    {
        const Rect area = rows.Inside(rows.At(0, 1) + instrument.layout.iWinSize, rows.Right());
        texts.push_back({FormatOffsetScale(instrument, channel), area, colours.channel[channel]});
    }
}

void AddTopRow(Texts& texts, Instrument& instrument, HitAreas& hits)
{
    const StatusRows rows(instrument.layout);
    const int panelMargin = instrument.layout.iWinSize * 3 / 2;
    hits.runStateText = rows.Above(rows.At(0, 1), rows.At(1, 4));
    hits.timeBaseText = rows.Above(rows.At(4, 10), rows.At(6, 10));
    hits.triggerPositionText = rows.Above(rows.At(13, 20), rows.At(6, 7));
    hits.sampleRateText = rows.Above(rows.At(6, 7), rows.Right());
    hits.pageTitle = rows.Above(rows.Right() + panelMargin, instrument.layout.m_rcScope.right - panelMargin);

    texts.push_back({RunStateText(instrument), hits.runStateText});
    texts.push_back({FormatTimeDivReadout(instrument), hits.timeBaseText, palette::kWhite, Anchor::Top});
    if (IsDelayInEffect(instrument))
        texts.push_back(
            {"D Pos: " + FormatTimeCompact(0, instrument.KvTrig.delayPs), hits.triggerPositionText, palette::kRed});
    else
        texts.push_back({Format("T Pos: %.2f%%", GetTriggerPositionPercent(instrument)), hits.triggerPositionText});
    texts.push_back({SampleRateText(instrument), hits.sampleRateText, palette::kWhite, Anchor::TopRight});
    texts.push_back({instrument.panel.m_strPanelTitle, hits.pageTitle, palette::kWhite, Anchor::Top});
}

} // namespace

std::vector<ScreenText> PlaceStatusTexts(Instrument& instrument, const TraceColours& colours, HitAreas& hits)
{
    Texts texts;
    AddChannelScales(texts, instrument, colours, hits);
    AddTriggerLevels(texts, instrument, colours, hits);
    AddModeFlag(texts, instrument);
    AddDraggedOffset(texts, instrument, colours);
    AddTopRow(texts, instrument, hits);
    return texts;
}

std::optional<ScreenText> PlaceInfoText(const Instrument& instrument)
{
    if (instrument.engineering.m_fEngineering)
        return std::nullopt;

    // From the seventh channel on, the scales need the second row, and on the smallest window it would cover them.
    const StatusRows rows(instrument.layout);
    bool rowTaken = rows.Cramped();
    for (int channel = kScalesPerRow; channel < kMaxChannels; ++channel)
        rowTaken = rowTaken || IsChannelShown(instrument, channel);

    const Rect area = rowTaken ? rows.Inside(rows.At(0, 1), rows.Right() - 3 * instrument.layout.iWinSize)
                               : rows.Second(rows.At(0, 1), rows.Right());
    return ScreenText{instrument.display.m_wszInfo.Get(), area, palette::kRed,
                      rowTaken ? Anchor::TopRight : Anchor::TopLeft};
}

ScreenText PlaceLoggerMark(const Layout& layout)
{
    const StatusRows rows(layout);
    return {"LOGGER", rows.First(rows.At(21, 20), rows.At(23, 20)), palette::kRed, Anchor::Top};
}

} // namespace kiv
