#include "panel/core/area_commands.h"

#include "analysis/core/trace_extremes.h"
#include "base/arithmetic.h"
#include "base/local_time.h"
#include "hwapi/hardware_calls.h"
#include "instrument/conversion.h"
#include "instrument/frame_view.h"
#include "instrument/layout.h"
#include "instrument/sample_rate.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"
#include "panel/core/pages/pages.h"
#include "panel/core/setting_steps.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

constexpr std::int64_t kMaxOffsetUv = 150'000'000;

struct AreaTimes
{
    std::int64_t first;
    std::int64_t last;
};

AreaTimes TimesOfArea(const Instrument& instrument)
{
    const Rect& area = instrument.pointer.m_rcRegion;
    const int left = instrument.layout.m_rcWave.left;
    const std::int64_t a = PixelToTime(instrument, area.left - left);
    const std::int64_t b = PixelToTime(instrument, area.right - left);
    return {std::min(a, b), std::max(a, b)};
}

// The rows that a channel's samples take on the screen, counted where they fall strictly between two rows.
int SamplesBetweenRows(const Instrument& instrument, int channel, int upper, int lower)
{
    constexpr int kSamplesLooked = 4096;
    const FrameView frame = LiveFrameView(instrument);
    const std::span<const std::int16_t> samples = frame.Samples(channel);
    if (samples.empty())
        return 0;
    const ChannelCalibration calibration = frame.Calibration(channel);
    const ChannelSettings& channels = instrument.channels;
    const Rect& wave = instrument.layout.m_rcWave;
    const double rows = instrument.layout.Rows();
    const std::size_t step = std::max<std::size_t>(1, samples.size() / kSamplesLooked);
    int count = 0;
    for (std::size_t index = 0; index < samples.size(); index += step)
    {
        const double microvolts = calibration.Millivolts(samples[index]) * 1000 + channels.iuvVofs[channel];
        const double units = channels.iGnd[channel] + microvolts * 2 / channels.imvVoltDiv[channel];
        const double row = wave.bottom - units * rows / kScreenUnits;
        count += row > upper && row < lower ? 1 : 0;
    }
    return count;
}

int ChannelThroughArea(const Instrument& instrument, int upper, int lower)
{
    const std::scoped_lock drawing(instrument.m_hDrawSem);
    const AcqParamBlock& frame = LiveFrameView(instrument).Block();
    const bool firstUnitOnly = !instrument.devices.IsOnBoardCal() && frame.IsDelayedFrame();
    int best = 0;
    int bestCount = 0;
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        if (!instrument.KvTrig.IsChannelOn(channel) || frame.IsChannelOff(channel) || (firstUnitOnly && channel >= 2))
            continue;
        const int count = SamplesBetweenRows(instrument, channel, upper, lower);
        if (count > bestCount)
            best = channel, bestCount = count;
    }
    return best;
}

std::int32_t SmallestVoltDivFor(std::int64_t heightUv, std::int64_t offsetUv)
{
    const std::int32_t lowest = offsetUv > 15'000'000 ? 2000 : offsetUv > 1'500'000 ? 200 : 2;
    for (const std::int32_t voltDiv : kVoltDivs)
    {
        if (std::int64_t{voltDiv} * (kScreenUnits / 2) < heightUv || voltDiv == lowest)
            return voltDiv;
    }
    return kVoltDivs.back();
}

} // namespace

void SetLevelTo50Percent(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    const std::optional<int> channel = instrument.KvTrig.LevelChannel(instrument.KvTrig.SourceA());
    if (instrument.roll.m_fRollMode || !channel)
        return;
    const int unit = *channel / 2;
    const int input = *channel % 2;
    if (instrument.devices.IsOnBoardCal())
    {
        MonitorReadings readings{.inputMask = 3};
        panel.hardware.KivHwInfo(unit, InfoSelector::Monitor, &readings);
        const ChannelCalibration calibration = LiveFrameView(instrument).Calibration(*channel);
        const int bits = instrument.acquire.iHwBits;
        const double middle = std::ldexp(1.0, bits - 1);
        const double scale = bits == 8 ? 16.0 : 1.0;
        const auto toMillivolts = [&](std::int32_t raw) { return calibration.Millivolts((raw - middle) * scale); };
        const MonitorReadings::Extremes& extremes = readings.inputs[input];
        const std::int64_t level =
            static_cast<std::int64_t>((toMillivolts(extremes.maximum) + toMillivolts(extremes.minimum)) * 1000 / 2);
        instrument.channels.i64VoltThres[*channel] = level;
        panel.hardware.KivThreshold(unit, 0, input, static_cast<int>(level / 1000));
        return;
    }
    const std::optional<TraceMinMax> extremes = GetTraceMinMax(instrument, *channel);
    if (!extremes)
        return;
    const std::int64_t level = extremes->midUv / std::max(1, instrument.channels.iProbe[*channel]);
    instrument.channels.i64VoltThres[*channel] = level;
    if (instrument.devices.m_fDemo)
    {
        instrument.KvTrig.levelUv = level;
        SendTrigger(panel.hardware, instrument.KvTrig);
    }
    panel.shell.Send(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
    panel.Repaint();
}

void ToggleZoomWindow(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    if (instrument.roll.m_fRollMode || !instrument.devices.IsOnBoardCal())
        return;
    ViewState& view = instrument.view;
    view.m_fZoom = !view.m_fZoom;
    instrument.display.skinChanged = true;
    if (view.m_fZoom)
    {
        const std::int64_t timeDiv = instrument.timeBase.i64TimeDiv;
        const std::int64_t asked = instrument.timeBase.NominalRate();
        const std::int64_t granted = AdjustSampleRate(panel.hardware, instrument.KvTrig, asked);
        view.m_i64ZoomRate = granted;
        view.m_i64ZoomTimeDiv = asked > 0 && granted != asked ? MulDiv(timeDiv, granted, asked) : timeDiv;
    }
    {
        // The capture thread reads the layout under this lock.
        const std::scoped_lock drawing(instrument.m_hDrawSem);
        ComputeLayout(instrument.layout, view.m_fZoom);
    }
    panel.Repaint();
}

bool MarkAreaSamples(Instrument& instrument)
{
    constexpr int kEdgeSamples = 16;
    const AreaTimes times = TimesOfArea(instrument);
    if (times.first == times.last)
        return false;
    const std::int64_t count = LiveFrameView(instrument).Block().sampleCount;
    const std::int64_t trigger = HasTriggerAtSixteenth(instrument) ? count / 16 : count / 2;
    const std::int64_t period = std::max<std::int64_t>(1, instrument.timeBase.m_i64SamplePeriod);
    // Both ends stay within the settled part of the record, whichever way the area was marked.
    const std::int64_t lowest = kEdgeSamples;
    const std::int64_t highest = std::max(lowest, count - kEdgeSamples);
    ViewState& view = instrument.view;
    view.m_iAreaStart = static_cast<int>(std::clamp(times.first / period + trigger, lowest, highest));
    view.m_iAreaEnd = static_cast<int>(std::clamp(times.last / period + trigger, lowest, highest));
    return true;
}

void FitOffsetToArea(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    instrument.files.m_i64SetupTime[kUndoSetupSlot] = SecondsNow();
    panel.host.files.SaveSetupSlot(kUndoSetupSlot);

    const Rect area = instrument.pointer.m_rcRegion.Normalized();
    const int channel = ChannelThroughArea(instrument, area.top, area.bottom);
    ChannelSettings& channels = instrument.channels;
    const Rect& wave = instrument.layout.m_rcWave;
    // The rows of the grid, as every vertical position counts them.
    const std::int64_t height = instrument.layout.Rows();
    const std::int64_t middle = (area.top + area.bottom) / 2;
    const std::int64_t position = (wave.bottom - middle) * kScreenUnits / height;
    const std::int64_t voltage =
        (position - channels.iGnd[channel]) * channels.imvVoltDiv[channel] / 2 - channels.iuvVofs[channel];
    const std::int64_t range = std::int64_t{area.Height()} * (kScreenUnits / 2) / height * channels.imvVoltDiv[channel];
    const std::int64_t offset = -voltage;
    // An offset that no range can take leaves everything as it was.
    if (offset > kMaxOffsetUv || offset < -kMaxOffsetUv)
        return;
    const std::int32_t voltDiv = SmallestVoltDivFor(range, offset < 0 ? -offset : offset);

    PerChannel<std::int32_t> previous = channels.iuvVofs;
    ReadOffsets(panel.hardware, previous);
    channels.iuvVofs[channel] = static_cast<std::int32_t>(offset);
    SendOffsets(panel.hardware, channels.iuvVofs);
    ReadOffsets(panel.hardware, channels.iuvVofs);
    // The level stays on the same part of the signal: it moves with the chosen channel's offset, on its own unit.
    std::int64_t& level = channels.i64VoltThres[channel];
    level -= previous[channel] - channels.iuvVofs[channel];
    panel.hardware.KivThreshold(channel / 2, 0, channel % 2, static_cast<int>(level / 1000));

    if (instrument.panel.iFlowFunc == PanelPage::Display)
    {
        channels.iCurCh = channel;
        BuildPanelPage(panel, PanelPage::Display);
        panel.shell.InvalidateAll();
    }
    StepSetting(panel, Scale::VoltDiv(channel), Step::To(voltDiv));
    PressItem(panel, PanelPage::Display, DisplayItem::SubPage, {.choice = 0});
    panel.Repaint();
}

void FitTimeBaseToArea(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    const AreaTimes times = TimesOfArea(instrument);
    const std::int64_t span = times.last - times.first;
    for (const std::int64_t timeDiv : ActiveTimeDivTable(instrument))
    {
        if (SpanFromTimeBase(timeDiv) > span)
        {
            StepSetting(panel, Scale::TimeBase(), Step::To(timeDiv));
            return;
        }
    }
}

} // namespace kiv
