#include "panel/core/setting_steps.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "display/core/screen_window.h"
#include "hwapi/hardware_calls.h"
#include "instrument/view_geometry.h"
#include "panel/core/acquisition_settings.h"

#include <algorithm>

namespace kiv
{
namespace
{

bool IsDown(Step step)
{
    return step.direction == StepDirection::Down;
}

RefSlot* SelectedReference(Instrument& instrument)
{
    const std::optional<int> slot = instrument.references.FirstSelected();
    return slot ? &instrument.references.slots[*slot] : nullptr;
}

// ---- Vertical ----

bool IsChannelSelected(const Instrument& instrument)
{
    const Selection selection = instrument.view.m_iSelect;
    return !selection.IsMath() && !selection.IsSpectrum() && !selection.IsReference();
}

void MoveDerivedTraceScale(const PanelContext& panel, Step step)
{
    constexpr std::int32_t kMathScaleFactor = 8;

    Instrument& instrument = panel.instrument;
    if (instrument.view.m_iSelect.IsMath())
    {
        std::int32_t& scale = instrument.math.m_iMathVoltDiv;
        scale = kMathScaleFactor * Step125(step.direction, scale / kMathScaleFactor);
    }
    else if (instrument.view.m_iSelect.IsSpectrum())
        instrument.spectrum.m_dFftScale *= IsDown(step) ? 2.0 : 0.5;
    else if (RefSlot* reference = SelectedReference(instrument))
        reference->VoltDiv = Step125(step.direction, reference->VoltDiv);
    panel.Repaint();
}

void SendVerticalScales(const PanelContext& panel, bool changed)
{
    Instrument& instrument = panel.instrument;
    if (instrument.roll.m_fRollMode ? changed : instrument.KvTrig.mode == TriggerMode::Normal)
        instrument.run.RequestRearm();

    panel.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
    if (!instrument.run.IsInStop())
        SendVoltDivs(panel.hardware, instrument.devices.ChannelCount(), instrument.channels.imvVoltDiv);
    panel.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);

    // The new range may have limited the offsets.
    if (instrument.devices.IsOnBoardCal())
        ReadOffsets(panel.hardware, instrument.channels.iuvVofs);
}

void RemeasureStoppedFrame(const PanelContext& panel)
{
    {
        const std::scoped_lock drawing(panel.instrument.m_hDrawSem);
        ComputeScreenWindow(panel.instrument, true);
    }
    panel.host.analysis.UpdateMeasurements();
    if (panel.IsOnUiThread())
        panel.shell.Send(UM_COMMIT_MEASURE_TEXT);
    else
        panel.shell.Post(UM_COMMIT_MEASURE_TEXT);
}

void ShowVerticalScales(const PanelContext& panel)
{
    if (panel.instrument.devices.IsOnBoardCal())
        panel.RebuildIfShown(PanelPage::Trigger);
    if (panel.instrument.run.IsInStop())
        RemeasureStoppedFrame(panel);
    panel.shell.Invalidate(panel.instrument.layout.m_rcScope); // with the channels' scale texts
}

void StepChannelScale(const PanelContext& panel, int channel, Step step)
{
    constexpr int kMirroredDownBit = 128;

    ChannelSettings& channels = panel.instrument.channels;
    if (step.kind == Step::Kind::Move)
    {
        StepChannelVoltDiv(panel.instrument, step.direction, channel);
        panel.Mirror(Format("KIV=2 %d", channels.iCurCh + (IsDown(step) ? kMirroredDownBit : 0)));
    }
    else if (step.kind == Step::Kind::Set)
    {
        if (step.value < kVoltDivs.back() || step.value > kVoltDivs.front())
            return;
        channels.imvVoltDiv[channel] = static_cast<std::int32_t>(step.value);
    }
    SendVerticalScales(panel, step.kind != Step::Kind::Resend);
    ShowVerticalScales(panel);
}

void StepVerticalScale(const PanelContext& panel, int channel, Step step)
{
    if (IsChannelSelected(panel.instrument))
        StepChannelScale(panel, channel, step);
    else if (step.kind == Step::Kind::Move)
        MoveDerivedTraceScale(panel, step);
}

void SetGround(const PanelContext& panel, int channel, Step step)
{
    Instrument& instrument = panel.instrument;
    std::int32_t& ground = instrument.channels.iGnd[channel];
    if (step.kind == Step::Kind::Set)
        ground = SaturateCast<std::int32_t>(step.value);
    SendGrounds(panel.hardware, instrument.devices.ChannelCount(), instrument.channels.iGnd);
    if (!instrument.remote.m_fClientStatePending)
        panel.Mirror(Format("KIV=8 %d %d", channel, ground));
}

// ---- Horizontal ----

void ZoomSpectrum(SpectrumState& spectrum, StepDirection direction)
{
    constexpr int kMaxNumerator = 64;
    constexpr int kMaxDenominator = 256;

    const auto shift = [](int& shrinking, int& growing, int limit) {
        if (shrinking > 1)
            shrinking /= 2;
        else
            growing = std::min(growing * 2, limit);
    };
    if (direction == StepDirection::Up)
        shift(spectrum.m_iFftZoomDen, spectrum.m_iFftZoomNum, kMaxNumerator);
    else
        shift(spectrum.m_iFftZoomNum, spectrum.m_iFftZoomDen, kMaxDenominator);
}

// Where the time cursors stand on the screen, finer than a column so that repeated steps do not make them creep.
class CursorPlaces
{
public:
    explicit CursorPlaces(const Instrument& instrument)
        : m_times(instrument.cursors.i64CsrTime), m_leftEdge(PixelToTimeRaw(instrument, 0)),
          m_span(GetScreenSpan(instrument, Of::View))
    {
    }

    void Restore(Instrument& instrument) const
    {
        const CursorPlaces now(instrument);
        for (std::size_t line = 0; line < m_times.size(); ++line)
        {
            const std::int64_t distance = MulDiv(SaturatingSub(m_times[line], m_leftEdge), now.m_span, m_span);
            instrument.cursors.i64CsrTime[line] = SaturatingAdd(now.m_leftEdge, distance);
        }
    }

private:
    std::array<std::int64_t, 2> m_times;
    std::int64_t m_leftEdge;
    std::int64_t m_span;
};

// Slower time bases only ever start rolling and faster ones only end it; a value that is set counts as slower.
void FollowAutoRoll(Instrument& instrument, Step step)
{
    if (!instrument.roll.fAutoRoll || instrument.run.IsInStop() || step.kind == Step::Kind::Resend)
        return;
    const bool slower = step.kind == Step::Kind::Set || IsDown(step);
    if (instrument.timeBase.IsRollTimeDiv(instrument.timeBase.i64TimeDiv) == slower)
        instrument.roll.m_fRollMode = slower;
}

std::int64_t SamplesOnScreen(const Instrument& instrument)
{
    return GetScreenSpan(instrument, Of::View) / instrument.timeBase.m_i64SamplePeriod;
}

// A value set while running takes no notice of the last frame: the next one comes at a rate that suits it.
bool ShowsNoSample(const Instrument& instrument, Step step)
{
    const bool keepsFrame = instrument.run.IsInStop() || instrument.view.m_fZoom;
    return (keepsFrame || step.kind != Step::Kind::Set) && SamplesOnScreen(instrument) == 0;
}

// The zoom window shows at least ten samples and at most the whole record.
void ZoomIntoRecord(Instrument& instrument, std::int64_t oldTimeDiv)
{
    constexpr int kFewestSamples = 10;

    TimeBase& timeBase = instrument.timeBase;
    if (SamplesOnScreen(instrument) < kFewestSamples && IsTimeDivValid(instrument, timeBase.i64TimeDiv))
        timeBase.i64TimeDiv = StepTimeDiv(instrument, StepDirection::Down, timeBase.i64TimeDiv);
    if (GetScreenSpan(instrument, Of::View) > GetRecordDuration(instrument, Of::Record))
        timeBase.i64TimeDiv = oldTimeDiv;
    timeBase.m_i64SampleRate = instrument.view.m_i64ZoomRate;
}

// False when the time base stays as it was.
bool ChangeTimeBase(const PanelContext& panel, Step step)
{
    Instrument& instrument = panel.instrument;
    TimeBase& timeBase = instrument.timeBase;
    const std::scoped_lock arming(instrument.armingLock);
    const std::scoped_lock drawing(instrument.m_hDrawSem);

    const CursorPlaces cursors(instrument);
    const std::int64_t oldTimeDiv = timeBase.i64TimeDiv;
    if (step.kind == Step::Kind::Move)
        StepTimeDiv(instrument, step.direction);
    else if (step.kind == Step::Kind::Set)
        timeBase.i64TimeDiv = step.value;
    if (ShowsNoSample(instrument, step))
    {
        timeBase.i64TimeDiv = oldTimeDiv;
        return false;
    }

    FollowAutoRoll(instrument, step);
    if (instrument.view.m_fZoom)
        ZoomIntoRecord(instrument, oldTimeDiv);
    else
    {
        SendTimeDiv(panel.hardware, timeBase.i64TimeDiv);
        timeBase.m_i64SampleRate = timeBase.NominalRate();
    }

    if (step.kind == Step::Kind::Move || instrument.run.IsInStop())
        RecalcViewWindow(instrument, panel.shell);
    if (!instrument.run.IsInStop())
        cursors.Restore(instrument);
    return true;
}

void StepHorizontalScale(const PanelContext& panel, Step step)
{
    Instrument& instrument = panel.instrument;
    const Selection selection = instrument.view.m_iSelect;
    if (!selection.IsSpectrum() && !selection.IsReference())
    {
        StepViewTimeBase(panel, step);
        return;
    }

    if (selection.IsSpectrum())
        ZoomSpectrum(instrument.spectrum, step.direction);
    else if (RefSlot* reference = SelectedReference(instrument))
        reference->TimeDiv = StepTimeDiv(instrument, step.direction, reference->TimeDiv);
    RecalcViewWindow(instrument, panel.shell);
    panel.Repaint();
}

} // namespace

bool StepSetting(const PanelContext& panel, Scale scale, Step step)
{
    if (scale.channel < 0 || scale.channel >= kMaxChannels)
        return false;
    switch (scale.kind)
    {
    case Scale::Kind::Horizontal:
        StepHorizontalScale(panel, step);
        break;
    case Scale::Kind::Vertical:
        StepVerticalScale(panel, scale.channel, step);
        break;
    case Scale::Kind::Ground:
        SetGround(panel, scale.channel, step);
        break;
    }
    return true;
}

void StepViewTimeBase(const PanelContext& panel, Step step)
{
    Instrument& instrument = panel.instrument;
    if (step.kind == Step::Kind::Set && (step.value < kSlowestTimeDiv || step.value > kFastestTimeDiv))
        return;
    if (step.kind == Step::Kind::Move)
        panel.Mirror(IsDown(step) ? "KIV=1 1" : "KIV=1 0");
    if (!ChangeTimeBase(panel, step))
        return;

    if (!instrument.run.IsInStop())
    {
        SendAcquisitionSettings(panel);
        panel.RebuildIfShown(PanelPage::Acquire);
    }
    instrument.view.m_fViewChanged = true;
    if (instrument.KvTrig.mode != TriggerMode::Single && instrument.run.m_lRearmRequests == 0)
        instrument.run.RequestRearm();

    ResendVerticalScales(panel);
    panel.RebuildIfShown(PanelPage::Trigger);
    panel.shell.InvalidateAll();
}

void ResendVerticalScales(const PanelContext& panel)
{
    if (!IsChannelSelected(panel.instrument))
        return;
    for (int input = 0; input < kChannelsPerUnit; ++input)
        SendVerticalScales(panel, false);
    ShowVerticalScales(panel);
}

} // namespace kiv
