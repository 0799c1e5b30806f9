#include "panel/core/pointer.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "display/core/skin_layout.h"
#include "hwapi/hardware_calls.h"
#include "instrument/frame_view.h"
#include "instrument/sample_rate.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"
#include "instrument/wo_sys.h"
#include "panel/core/button_presses.h"
#include "panel/core/channel_switch.h"
#include "panel/core/setting_steps.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

// The grid's columns count from its left edge.
int ColumnOf(const Instrument& instrument, int x)
{
    return x - instrument.layout.m_rcWave.left;
}

template <typename Rects>
std::optional<int> FirstHit(const Rects& areas, Point point, int count, auto&& isEligible)
{
    for (int index = 0; index < count; ++index)
    {
        if (isEligible(index) && areas[index].Contains(point))
            return index;
    }
    return std::nullopt;
}

// The level under a row of the grid, in microvolts at the input of the channel.
std::int64_t LevelAt(const Instrument& instrument, int channel, int y)
{
    const Rect& wave = instrument.layout.m_rcWave;
    const std::int64_t rows = instrument.layout.Rows();
    const std::int64_t above = wave.bottom - y - rows * instrument.channels.iGnd[channel] / kScreenUnits;
    return above * instrument.channels.imvVoltDiv[channel] * (kScreenUnits / 2) / rows;
}

// The reference that a reference view shows; null in other views.
RefSlot* SelectedSlot(Instrument& instrument)
{
    const std::optional<int> slot = instrument.references.FirstSelected();
    if (!slot || !instrument.view.m_iSelect.IsReference())
        return nullptr;
    return &instrument.references.slots[*slot];
}

std::int64_t HalfRange(std::int64_t duration, std::int64_t span)
{
    return (duration >> 1) - (span >> 1);
}

} // namespace

std::int32_t ScreenUnitsAt(const Layout& layout, int y)
{
    const Rect& wave = layout.m_rcWave;
    const int row = std::clamp(y, wave.top, wave.bottom);
    return static_cast<std::int32_t>(std::int64_t{wave.bottom - row} * kScreenUnits / layout.Rows());
}

std::int32_t CentredUnitsAt(const Layout& layout, int y)
{
    const Rect& wave = layout.m_rcWave;
    const int row = std::clamp(y, wave.top, wave.bottom);
    return static_cast<std::int32_t>(std::int64_t{wave.bottom - layout.Rows() / 2 - row} * kScreenUnits /
                                     layout.Rows());
}

// ---- Left button ----

PointerInput::Press PointerInput::OnLButtonDown(Point point, std::uint32_t tickMs)
{
    Instrument& instrument = m_panel.instrument;
    const Layout& layout = instrument.layout;
    PointerState& pointer = instrument.pointer;
    m_panel.shell.StopTimer(TIMER_POINTER_REPEAT);
    m_ptPress = point;
    m_dwPressTick = tickMs;

    const bool passFail = instrument.passFail.m_fPassFailOn;
    const std::optional<int> channelButton =
        FirstHit(layout.channelButtons, point, instrument.devices.ChannelCount(), [](int) { return true; });
    if (channelButton)
    {
        if (instrument.acquire.IsPairedAway(*channelButton))
            return {};
        pointer.m_rcPressed = {};
        pointer.m_iDragMode = DragMode::ChannelButton + *channelButton;
        SetViewMode(instrument, m_panel.shell, Selection::Channel(instrument.channels.iCurCh));
        m_panel.shell.Invalidate(layout.channelButtons[instrument.channels.iCurCh]);
        return {PressOutcome::Capture, PointerShape::Hand};
    }
    if (PressPanelItem(m_panel, point))
        return {PressOutcome::ShowPanelPress, PointerShape::Hand};
    if (PressSkinButton(m_panel, point, Button::Left))
        return {PressOutcome::Capture, PointerShape::Hand};

    const bool buttonsLocked = passFail || instrument.calibration.m_fCalibRunning;
    if (!buttonsLocked && instrument.math.iMath != MathFunction::Off && layout.mathButton.Contains(point))
    {
        pointer.m_iDragMode = DragMode::MathButton;
        return {PressOutcome::Capture, PointerShape::Hand};
    }
    if (!buttonsLocked && layout.fftButton.Contains(point))
    {
        SpectrumState& spectrum = instrument.spectrum;
        if (spectrum.IsOn())
        {
            pointer.m_iDragMode = DragMode::FftButton;
            return {PressOutcome::Capture, PointerShape::Hand};
        }
        const int channel = instrument.channels.iCurCh;
        if (instrument.devices.HasChannel(channel) && !instrument.roll.m_fRollMode)
        {
            spectrum.m_iFftSrc = channel + 1;
            spectrum.ResetView();
            SetViewMode(instrument, m_panel.shell, Selection::Spectrum(channel));
            m_panel.shell.Invalidate(layout.fftButton);
        }
        return {};
    }
    if (!buttonsLocked && layout.sizeGrip.Contains(point))
    {
        pointer.m_iDragMode = DragMode::SizeGrip;
        return {PressOutcome::Capture, PointerShape::Sizing};
    }
    if (!passFail && instrument.view.m_rcThumb.Contains(point))
    {
        pointer.m_iDragMode = DragMode::Thumb;
        m_iThumbGrab = point.x - instrument.view.m_rcThumb.left;
        return {PressOutcome::Capture, PointerShape::Grabbing};
    }
    const bool onScreen = layout.m_rcScope.Contains(point);
    if (!passFail && onScreen)
        return PressOnScreen(point);
    // The background moves the window, and so does the screen while pass/fail locks it.
    if (!pointer.m_fNoWindowDrag)
    {
        pointer.m_iDragMode = DragMode::Window;
        pointer.m_ptLast = point;
        return {PressOutcome::Capture, std::nullopt};
    }
    return {};
}

PointerInput::Press PointerInput::PressOnScreen(Point point)
{
    Instrument& instrument = m_panel.instrument;
    const HitAreas& hits = instrument.hitAreas;
    PointerState& pointer = instrument.pointer;
    Shell& shell = m_panel.shell;
    const auto drag = [&](DragMode mode, PointerShape shape) {
        pointer.m_iDragMode = mode;
        return Press{PressOutcome::Capture, shape};
    };

    const auto channel = FirstHit(hits.groundMarker, point, instrument.devices.ChannelCount(),
                                  [&](int n) { return instrument.KvTrig.IsChannelOn(n); });
    if (channel)
    {
        instrument.channels.iCurCh = *channel;
        SetViewMode(instrument, shell, Selection::Channel(*channel));
        m_panel.RebuildPage();
        return drag(DragMode::GroundMarker + *channel,
                    ChannelPointer(PointerShape::ChannelDrag, instrument.channels.iChColor[*channel]));
    }
    References& references = instrument.references;
    const auto slot = FirstHit(hits.referenceMarker, point, kRefSlotCount,
                               [&](int r) { return references.m_iRefState[r] != RefState::Empty; });
    if (slot)
    {
        if (references.m_iRefState[*slot] == RefState::Selected)
            SetViewMode(instrument, shell, Selection::Reference(*slot));
        return drag(DragMode::ReferenceMarker + *slot, PointerShape::Marker);
    }

    const Cursors& cursors = instrument.cursors;
    const bool timeLine[2] = {cursors.ShowsTimePair() && hits.timeCursor[0].Contains(point),
                              cursors.ShowsTimePair() && hits.timeCursor[1].Contains(point)};
    const bool voltLine[2] = {cursors.ShowsVoltPair() && hits.voltCursor[0].Contains(point),
                              cursors.ShowsVoltPair() && hits.voltCursor[1].Contains(point)};

    if (instrument.display.m_fTimeBarEnable && hits.timeScaleMarker.Contains(point))
        return drag(DragMode::TimeScaleMarker, PointerShape::Marker);
    const MathFunction math = instrument.math.iMath;
    if (math != MathFunction::Off && math != MathFunction::Xy && hits.mathMarker.Contains(point))
    {
        shell.Invalidate(instrument.layout.channelButtons[instrument.channels.iCurCh]);
        return drag(DragMode::MathMarker, PointerShape::Marker);
    }
    SpectrumState& spectrum = instrument.spectrum;
    const int form = spectrum.iFFTType == FftType::Linear ? 0 : 1;
    if (spectrum.IsOn() && hits.spectrumMarker[form].Contains(point))
    {
        if (!instrument.view.m_iSelect.IsSpectrum())
            SetViewMode(instrument, shell, Selection::Spectrum(spectrum.SourceChannel()));
        return drag(DragMode::SpectrumMarker + form, PointerShape::Marker);
    }
    const bool rolling = instrument.roll.m_fRollMode;
    if (!rolling && hits.triggerPositionMarker.Contains(point))
        return drag(DragMode::TriggerPosition, PointerShape::TriggerTime);
    const TriggerLevelUse levels = LevelsOf(instrument.KvTrig.type);
    if (!rolling && levels.levelA && hits.levelAMarker.Contains(point))
        return drag(DragMode::LevelA, PointerShape::TriggerLevel);
    if (!rolling && levels.levelB && hits.levelBMarker.Contains(point))
        return drag(DragMode::LevelB, PointerShape::TriggerLevel);

    // Where the two lines of a pair overlap, the one grabbed last is taken again.
    const auto pickLine = [&](const bool(&hit)[2], int firstFlag, DragMode first, PointerShape shape) {
        std::array<bool, 4>& last = instrument.cursors.m_fCsrLast;
        const int line = hit[0] && (!hit[1] || last[firstFlag]) ? 0 : 1;
        last[firstFlag] = line == 0;
        last[firstFlag + 1] = line == 1;
        shell.Invalidate(instrument.layout.m_rcScope);
        return drag(first + line, shape);
    };
    if (timeLine[0] || timeLine[1])
        return pickLine(timeLine, 0, DragMode::TimeCursor, PointerShape::TimeCursor);
    if (voltLine[0] || voltLine[1])
        return pickLine(voltLine, 2, DragMode::VoltCursor, PointerShape::VoltCursor);

    if (instrument.layout.m_rcWave.Contains(point))
    {
        pointer.m_ptLast = point;
        return drag(DragMode::Waveform, PointerShape::Grabbing);
    }
    return {};
}

PointerInput::Press PointerInput::OnLButtonDblClk(Point point, std::uint32_t tickMs)
{
    Instrument& instrument = m_panel.instrument;
    const auto recentre = [&] {
        RecalcViewWindow(instrument, m_panel.shell);
        m_panel.Repaint();
        return Press{};
    };
    if (!instrument.roll.m_fRollMode && instrument.hitAreas.triggerPositionMarker.Contains(point))
    {
        if (IsDelayInEffect(instrument))
            instrument.KvTrig.delayPs = 0;
        else
        {
            instrument.KvTrig.positionPs = 0;
            UpdateTriggerPosition(instrument, m_panel.hardware, m_panel.shell, Of::View);
        }
        SendTrigger(m_panel.hardware, instrument.KvTrig);
        return recentre();
    }
    if (!instrument.passFail.m_fPassFailOn && instrument.view.m_rcThumb.Contains(point))
    {
        RefSlot* reference = SelectedSlot(instrument);
        (reference ? reference->HorzOrigin : instrument.view.m_i64HorzPos) = 0;
        return recentre();
    }
    return OnLButtonDown(point, tickMs);
}

void PointerInput::OnLButtonUp(Point point, std::uint32_t tickMs)
{
    Instrument& instrument = m_panel.instrument;
    const DragMode mode = instrument.pointer.m_iDragMode;
    Shell& shell = m_panel.shell;

    if (const int channel = mode - DragMode::ChannelButton; channel >= 0 && channel < kMaxChannels)
        ReleaseChannelButton(channel);
    else if (ReleasePressedButton(m_panel, Button::Left))
        ;
    else if (mode == DragMode::Waveform)
        StartFling(point, tickMs);
    else if (mode == DragMode::TriggerPosition)
    {
        if (instrument.devices.IsOnBoardCal())
            instrument.run.RequestRearm();
    }
    else if (mode == DragMode::MathButton)
        ReleaseMathButton();
    else if (mode == DragMode::FftButton)
        ReleaseFftButton();
    else if (mode != DragMode::None)
        shell.Invalidate(instrument.layout.m_rcScope);

    instrument.pointer.m_iDragMode = DragMode::None;
    m_panel.host.window.ReleasePointer();
    shell.UpdateNow();
}

void PointerInput::ReleaseChannelButton(int channel)
{
    Instrument& instrument = m_panel.instrument;
    if (instrument.logger.m_fLoggerMode)
        return;
    instrument.channels.iCurCh = channel;
    instrument.KvTrig.SetChannelOn(channel, true);
    if (instrument.devices.IsOnBoardCal())
        instrument.run.RequestRearm();
    m_panel.RebuildPage();
    m_panel.Mirror(Format("KIV=5 %d", channel));
    m_panel.shell.InvalidateAll();
}

void PointerInput::ReleaseMathButton()
{
    Instrument& instrument = m_panel.instrument;
    if (instrument.spectrum.IsOn())
    {
        SetViewMode(instrument, m_panel.shell, Selection::Spectrum(instrument.spectrum.SourceChannel()));
        m_panel.shell.Invalidate(instrument.layout.fftButton);
    }
    m_panel.SelectCurrentChannel();
    instrument.view.m_iSelect = Selection::Math();
    m_panel.shell.Invalidate(instrument.layout.mathButton);
    m_panel.shell.Invalidate(instrument.layout.m_rcScope);
}

void PointerInput::ReleaseFftButton()
{
    constexpr std::uint32_t kWholeSpectrumGroup = 0xFFFU << 16;
    Instrument& instrument = m_panel.instrument;
    m_panel.SelectCurrentChannel();
    if (instrument.math.iMath != MathFunction::Off)
        m_panel.shell.Invalidate(instrument.layout.mathButton);
    instrument.view.m_iSelect = Selection(kWholeSpectrumGroup);
    m_panel.shell.Invalidate(instrument.layout.fftButton);
    m_panel.shell.Invalidate(instrument.layout.m_rcScope);
}

// ---- Coasting ----

void PointerInput::StartFling(Point point, std::uint32_t tickMs)
{
    m_ptRelease = point;
    m_dwReleaseTick = tickMs;
    m_panel.shell.Invalidate(m_panel.instrument.layout.m_rcScope);
    // Press and release on one tick give no speed to coast with.
    const std::uint32_t elapsed = m_dwReleaseTick - m_dwPressTick;
    if (elapsed == 0)
        return;
    const double speed = static_cast<double>(m_ptRelease.x - m_ptPress.x) / elapsed;
    m_fling.m_fFlingLeft = speed < 0;
    m_fling.m_dFlingSpeed = std::abs(speed);
    m_fling.m_dFlingBrake = std::abs(speed) * 5 / elapsed;
    m_fling.m_dFlingDecay = 0.0005;
    m_panel.shell.StartTimer(TIMER_POINTER_REPEAT, kPointerRepeatPeriodMs);
}

bool PointerInput::OnFlingTick()
{
    Instrument& instrument = m_panel.instrument;
    RefSlot* reference = SelectedSlot(instrument);
    const std::int64_t span = reference ? SpanFromTimeBase(std::max<std::int64_t>(1, reference->TimeDiv))
                                        : GetScreenSpan(instrument, Of::View);
    const double step = (m_fling.m_dFlingBrake * 5000 + m_fling.m_dFlingSpeed) * static_cast<double>(span) /
                        instrument.layout.Columns();
    m_fling.m_dFlingBrake -= m_fling.m_dFlingDecay;

    std::int64_t low = 0;
    std::int64_t high = 0;
    const std::int64_t duration = GetRecordDuration(instrument, Of::Record);
    if (reference)
        high = reference->Reach(), low = -high;
    else if (instrument.roll.m_fRollMode)
        high = duration;
    else
        high = HalfRange(duration, span), low = -high;

    std::int64_t& position = reference ? reference->HorzOrigin : instrument.view.m_i64HorzPos;
    bool coasting = step >= 0;
    if (coasting)
    {
        const double moved = static_cast<double>(position) + (m_fling.m_fFlingLeft ? -step : step);
        if (moved <= static_cast<double>(low) || moved >= static_cast<double>(high))
        {
            position = moved <= static_cast<double>(low) ? low : high;
            coasting = false;
        }
        else
            position = static_cast<std::int64_t>(moved);
    }
    if (!coasting)
        m_panel.shell.StopTimer(TIMER_POINTER_REPEAT);
    RecalcViewWindow(instrument, m_panel.shell);
    m_panel.shell.Invalidate(instrument.layout.m_rcHorzBarPaint);
    m_panel.shell.Invalidate(instrument.layout.m_rcScope);
    return coasting;
}

// ---- Moves ----

PointerInput::Move PointerInput::OnMouseMove(Point point)
{
    Instrument& instrument = m_panel.instrument;
    PointerState& pointer = instrument.pointer;
    Move move;
    if (pointer.m_fRegionSelect)
        MoveRegionCorner(point);
    else if (pointer.m_iDragMode == DragMode::SizeGrip)
        move.repaintWindow = true;
    else if (pointer.m_iDragMode == DragMode::Window)
    {
        if (point != pointer.m_ptLast && !pointer.m_fNoWindowDrag)
            move.windowOffset = Point{point.x - pointer.m_ptLast.x, point.y - pointer.m_ptLast.y};
        return move; // the window moves under the pointer, so the press point stays where it was in it
    }
    else if (pointer.m_iDragMode != DragMode::None)
        DragTo(point);
    else
        move.shape = ShapeAt(point);
    pointer.m_ptLast = point;
    return move;
}

void PointerInput::DragTo(Point point)
{
    Instrument& instrument = m_panel.instrument;
    const DragMode mode = instrument.pointer.m_iDragMode;
    const Layout& layout = instrument.layout;
    const std::int32_t units = ScreenUnitsAt(layout, point.y);

    if (mode == DragMode::Waveform)
        return DragWaveform(point);
    if (mode == DragMode::Thumb)
        return DragThumb(point);
    if (mode == DragMode::TriggerPosition)
        DragTriggerPosition(point);
    else if (mode == DragMode::LevelA || mode == DragMode::LevelB)
        DragLevel(point, mode == DragMode::LevelB);
    else if (const int channel = mode - DragMode::GroundMarker; channel >= 0 && channel < kMaxChannels)
        DragGround(channel, point);
    else if (const int slot = mode - DragMode::ReferenceMarker; slot >= 0 && slot < kRefSlotCount)
        instrument.references.slots[slot].Ground = units;
    else if (mode == DragMode::MathMarker)
        instrument.math.m_iMathPos = units;
    else if (mode == DragMode::SpectrumMarker)
        instrument.spectrum.m_iFftPosA = units;
    else if (mode == DragMode::SpectrumMarker + 1)
        instrument.spectrum.m_iFftPosB = units;
    else if (const int line = mode - DragMode::TimeCursor; line == 0 || line == 1)
        DragTimeCursor(line, point);
    else if (const int level = mode - DragMode::VoltCursor; level == 0 || level == 1)
        DragVoltCursor(level, point);
    else if (mode == DragMode::TimeScaleMarker)
        instrument.display.m_iTimeBarGnd = units;
    else
        return;
    m_panel.shell.Invalidate(layout.m_rcScope);
    m_panel.shell.UpdateNow();
}

void PointerInput::DragWaveform(Point point)
{
    Instrument& instrument = m_panel.instrument;
    PointerState& pointer = instrument.pointer;
    if (point == pointer.m_ptLast)
        return;
    // A reference view moves the reference, on its own time base.
    ViewState& view = instrument.view;
    RefSlot* reference = SelectedSlot(instrument);
    const OptionalTime timeDiv = reference ? OptionalTime(std::max<std::int64_t>(1, reference->TimeDiv)) : std::nullopt;
    std::int64_t& position = reference ? reference->HorzOrigin : view.m_i64HorzPos;
    const std::int64_t now = PixelToTime(instrument, ColumnOf(instrument, point.x), timeDiv, position);
    const std::int64_t before = PixelToTime(instrument, ColumnOf(instrument, pointer.m_ptLast.x), timeDiv, position);
    position = SaturatingAdd(position, now - before);
    RecalcViewWindow(instrument, m_panel.shell);
    InvalidateWide(m_panel.shell, instrument.layout.m_rcHorzBar);
    m_panel.shell.Invalidate(instrument.layout.m_rcScope);
    m_panel.shell.UpdateNow();
}

void PointerInput::DragThumb(Point point)
{
    Instrument& instrument = m_panel.instrument;
    ViewState& view = instrument.view;
    const Rect& bar = view.m_rcThumbRange.IsEmpty() ? instrument.layout.m_rcHorzBar : view.m_rcThumbRange;
    const int width = view.m_rcThumb.Width();
    const int left = std::clamp(point.x - m_iThumbGrab, bar.left, std::max(bar.left, bar.right - width));
    view.m_rcThumb = {left, view.m_rcThumb.top, left + width, view.m_rcThumb.bottom};
    if (!view.m_iSelect.IsSpectrum())
    {
        PositionFromScrollBar(instrument);
        view.m_rcThumb.right = view.m_rcThumb.left + width;
    }
    m_panel.shell.InvalidateAll();
    m_panel.shell.UpdateNow();
}

void PointerInput::DragTriggerPosition(Point point)
{
    Instrument& instrument = m_panel.instrument;
    if (instrument.roll.m_fRollMode)
        return;
    TriggerRecord& trigger = instrument.KvTrig;
    const std::int64_t time = PixelToTime(instrument, ColumnOf(instrument, point.x));
    if (IsDelayInEffect(instrument))
    {
        // At least six samples stay before the trigger point, and a delay never lies after it.
        constexpr std::int64_t kLeadSamples = 6;
        const std::int64_t half = trigger.recordLength / 2;
        const std::int64_t period = std::max<std::int64_t>(1, instrument.timeBase.m_i64SamplePeriod);
        const std::int64_t before = half + time / period;
        trigger.delayPs = before < kLeadSamples ? (half - kLeadSamples) * period : before > half ? 0 : -time;
    }
    else
    {
        trigger.positionPs = time;
        UpdateTriggerPosition(instrument, m_panel.hardware, m_panel.shell, Of::View);
    }
    SendTrigger(m_panel.hardware, trigger);
}

void PointerInput::DragLevel(Point point, bool levelB)
{
    Instrument& instrument = m_panel.instrument;
    if (instrument.roll.m_fRollMode)
        return;
    TriggerRecord& trigger = instrument.KvTrig;
    ChannelSettings& channels = instrument.channels;
    if (!levelB)
    {
        const std::optional<int> channel = trigger.LevelChannel(trigger.SourceA());
        if (!channel)
            return;
        std::int64_t level = LevelAt(instrument, *channel, point.y);
        if (trigger.IsInverted(*channel) && !instrument.devices.IsOnBoardCal())
            level = -level;
        channels.i64VoltThres[*channel] = level;
        if (instrument.devices.m_fDemo)
        {
            trigger.levelUv = level;
            SendTrigger(m_panel.hardware, trigger);
        }
    }
    else
    {
        const bool ownPair = LevelsOf(trigger.type).secondLevelA;
        const std::optional<int> channel = trigger.LevelChannel(ownPair ? trigger.SourceA() : trigger.SourceB());
        if (!channel)
            return;
        channels.i64VoltThresB[*channel] = LevelAt(instrument, *channel, point.y);
    }
    m_panel.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
}

void PointerInput::DragGround(int channel, Point point)
{
    Instrument& instrument = m_panel.instrument;
    std::int32_t units = ScreenUnitsAt(instrument.layout, point.y);
    if (instrument.devices.IsOnBoardCal())
    {
        constexpr std::int32_t kOffsetStep = 80; // the units that one step of the offset converter moves
        units = (units + kOffsetStep / 2) / kOffsetStep * kOffsetStep;
    }
    StepSetting(m_panel, Scale::Ground(channel), Step::To(units));
    if (instrument.KvTrig.mode == TriggerMode::Single)
        instrument.run.RequestRearm();
}

void PointerInput::DragTimeCursor(int line, Point point)
{
    Instrument& instrument = m_panel.instrument;
    const Rect& wave = instrument.layout.m_rcWave;
    Cursors& cursors = instrument.cursors;
    const bool linked = cursors.iCursorMode == CursorMode::Track && line == 1;
    int x = std::clamp(point.x, wave.left, wave.right + 1);

    if (instrument.math.iMath == MathFunction::Xy)
    {
        // The vertical lines of the X-Y display are voltages of the horizontal input.
        const int rows = instrument.layout.Rows();
        const auto unitsAt = [&](int column) {
            return static_cast<std::int32_t>(std::int64_t{rows / 2 + column - wave.right} * kScreenUnits / rows);
        };
        std::array<std::int32_t, 2>& levels = cursors.m_iCsrVolt;
        const std::int32_t distance = levels[1] - levels[0];
        levels[line] = unitsAt(x);
        if (linked)
            levels[0] = levels[1] - distance;
        return;
    }

    OptionalTime timeDiv;
    OptionalTime position;
    std::array<std::int64_t, 2>* times = &cursors.i64CsrTime;
    if (RefSlot* reference = SelectedSlot(instrument))
    {
        timeDiv = std::max<std::int64_t>(1, reference->TimeDiv);
        position = reference->HorzOrigin;
        times = &reference->TimeCursor;
    }
    const std::int64_t distance = (*times)[1] - (*times)[0];
    if (linked)
    {
        // The first line follows at the same distance, and must stay on the screen as well.
        const ColumnScale scale = MakeColumnScale(instrument, timeDiv, position);
        const int apart = scale.ToPixel((*times)[1]) - scale.ToPixel((*times)[0]);
        const int lowest = std::max(wave.left, wave.left + apart);
        x = std::max(lowest, std::min({x, wave.right + 1, wave.right + 1 + apart}));
    }
    (*times)[line] = PixelToTimeRaw(instrument, ColumnOf(instrument, x), timeDiv, position);
    if (linked)
        (*times)[0] = (*times)[1] - distance;
}

void PointerInput::DragVoltCursor(int line, Point point)
{
    Instrument& instrument = m_panel.instrument;
    Cursors& cursors = instrument.cursors;
    std::array<std::int32_t, 2>* levels = &cursors.m_iCsrVolt;
    if (RefSlot* reference = SelectedSlot(instrument))
        levels = &reference->VoltCursor;
    const std::int32_t distance = (*levels)[1] - (*levels)[0];
    (*levels)[line] = CentredUnitsAt(instrument.layout, point.y);
    if (cursors.iCursorMode == CursorMode::Track && line == 1)
        (*levels)[0] = (*levels)[1] - distance;
}

// ---- Right button ----

PointerInput::Press PointerInput::OnRButtonDown(Point point)
{
    Instrument& instrument = m_panel.instrument;
    const Layout& layout = instrument.layout;
    m_panel.shell.StopTimer(TIMER_POINTER_REPEAT);

    const std::optional<int> channelButton =
        FirstHit(layout.channelButtons, point, instrument.devices.ChannelCount(), [](int) { return true; });
    if (channelButton && RightPressChannel(*channelButton))
        return {};
    if (PressPanelItem(m_panel, point))
        return {PressOutcome::ShowPanelPress, PointerShape::Hand};
    if (PressSkinButton(m_panel, point, Button::Right))
        return {PressOutcome::Capture, PointerShape::Hand};
    if (RightPressZoomKey(point))
        return {};

    const bool passFail = instrument.passFail.m_fPassFailOn;
    if (!passFail && layout.m_rcWave.Contains(point))
    {
        PointerState& pointer = instrument.pointer;
        pointer.m_rcRegion = {point.x, point.y, point.x, point.y};
        pointer.m_rcRegionText = pointer.m_rcRegion;
        pointer.m_fRegionSelect = true;
        return {PressOutcome::StartRegion, std::nullopt};
    }
    const bool buttonsLocked = passFail || instrument.calibration.m_fCalibRunning;
    if (!buttonsLocked && layout.fftButton.Contains(point) && instrument.spectrum.IsOn())
    {
        instrument.spectrum.m_iFftSrc = 0;
        instrument.spectrum.ResetView();
        m_panel.SelectCurrentChannel();
        m_panel.shell.Invalidate(layout.fftButton);
        m_panel.shell.Invalidate(layout.channelButtons[instrument.channels.iCurCh]);
    }
    else if (!buttonsLocked && layout.mathButton.Contains(point))
    {
        instrument.math.iMath = MathFunction::Off;
        m_panel.shell.InvalidateAll();
    }
    return {};
}

bool PointerInput::RightPressZoomKey(Point point)
{
    Instrument& instrument = m_panel.instrument;
    const SkinLayout& skin = SkinLayoutFor(instrument.layout.iWinSize);
    const bool onVolts = skin.voltZoomButton.Contains(point);
    if (!onVolts && !skin.timeZoomButton.Contains(point))
        return false;
    if (instrument.logger.m_fLoggerMode || instrument.passFail.m_fPassFailOn)
        return true;

    // Both keys zoom in: fewer volts, or less time, per division.
    PointerState& pointer = instrument.pointer;
    if (onVolts)
    {
        pointer.m_fVoltZoom = !pointer.m_fVoltZoom;
        StepSetting(m_panel, Scale::VoltDiv(instrument.channels.iCurCh), Step::Move(StepDirection::Down));
        m_panel.shell.Invalidate(skin.voltZoomButton);
    }
    else
    {
        pointer.m_fTimeZoom = !pointer.m_fTimeZoom;
        StepSetting(m_panel, Scale::TimeBase(), Step::Move(StepDirection::Up));
        InvalidateWide(m_panel.shell, instrument.layout.m_rcHorzBar);
        m_panel.shell.Invalidate(skin.timeZoomButton);
    }
    m_panel.shell.Invalidate(instrument.layout.m_rcScope);
    return true;
}

bool PointerInput::RightPressChannel(int channel)
{
    Instrument& instrument = m_panel.instrument;
    ToggleChannel(m_panel, channel);
    if (instrument.devices.IsOnBoardCal())
        instrument.run.RequestRearm();
    SendTrigger(m_panel.hardware, instrument.KvTrig);
    m_panel.RebuildPage();
    m_panel.shell.InvalidateAll();
    return true;
}

RightReleaseOutcome PointerInput::OnRButtonUp(Point point)
{
    Instrument& instrument = m_panel.instrument;
    PointerState& pointer = instrument.pointer;
    if (!pointer.m_fRegionSelect)
    {
        ReleasePressedButton(m_panel, Button::Right);
        return RightReleaseOutcome::None;
    }
    // Either way the area was dragged, a small one is a click.
    const Rect area = pointer.m_rcRegion.Normalized();
    const bool isClick = area.Width() <= kRegionClickPixels && area.Height() <= kRegionClickPixels;
    if (isClick)
        m_panel.shell.PostCommand(Command::AreaMeasure);
    const Rect& wave = instrument.layout.m_rcWave;
    pointer.m_rcRegion.right = std::clamp(point.x, wave.left, wave.right);
    pointer.m_rcRegion.bottom = std::clamp(point.y, wave.top, wave.bottom);
    pointer.m_fRegionSelect = false;
    m_panel.host.window.ReleasePointer();
    return isClick ? RightReleaseOutcome::AreaTooSmall : RightReleaseOutcome::ShowAreaMenu;
}

void PointerInput::MoveRegionCorner(Point point)
{
    PointerState& pointer = m_panel.instrument.pointer;
    const Rect& wave = m_panel.instrument.layout.m_rcWave;
    pointer.m_rcRegion.right = std::clamp(point.x, wave.left, wave.right);
    pointer.m_rcRegion.bottom = std::clamp(point.y, wave.top, wave.bottom);
}

std::string PointerInput::ShowRegionReadout(const Rect& region)
{
    if (m_fRegionTextBusy)
        return {};
    m_fRegionTextBusy = true;
    const Instrument& instrument = m_panel.instrument;
    const Rect area = region.Normalized();
    const std::int64_t start = PixelToTime(instrument, ColumnOf(instrument, area.left));
    const std::int64_t end = PixelToTime(instrument, ColumnOf(instrument, area.right));

    std::string text;
    if (start != end)
    {
        constexpr std::int64_t kMillihertzPicoseconds = 1'000'000'000'000'000;
        text =
            woSys::FormatTime(end - start, 3) + "\r\n" + woSys::FormatFrequency(kMillihertzPicoseconds / (end - start));
    }
    const AcqParamBlock& frame = LiveFrameView(instrument).Block();
    const int rows = std::max(1, instrument.layout.Rows() - 1);
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        const bool outsideFirstUnit = !instrument.devices.IsOnBoardCal() && frame.IsDelayedFrame() && channel >= 2;
        if (!instrument.KvTrig.IsChannelOn(channel) || frame.IsChannelOff(channel) || outsideFirstUnit)
            continue;
        const std::int64_t span = std::int64_t{area.Height()} * (kScreenUnits / 2) / rows *
                                  instrument.channels.imvVoltDiv[channel] * instrument.channels.iProbe[channel];
        text += Format("\r\nCH%d=%s", channel + 1, woSys::FormatVoltage(span).c_str());
    }
    m_fRegionTextBusy = false;
    return text;
}

// ---- Shapes ----

PointerShape PointerInput::ShapeAt(Point point) const
{
    const Instrument& instrument = m_panel.instrument;
    const Layout& layout = instrument.layout;
    const HitAreas& hits = instrument.hitAreas;
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        if (layout.channelButtons[channel].Contains(point))
            return instrument.acquire.IsPairedAway(channel) ? PointerShape::Arrow : PointerShape::Hand;
    }
    if (const std::optional<int> item = PanelItemAt(layout, point))
        return instrument.panel.items[*item].Has(PANEL_WHEEL) ? PointerShape::Wheel : PointerShape::Hand;
    if (const SkinButton* button = SkinLayoutFor(layout.iWinSize).ButtonAt(point))
        return button->isKnob ? PointerShape::Knob : PointerShape::Hand;
    if (layout.mathButton.Contains(point) || layout.fftButton.Contains(point))
        return PointerShape::Hand;
    if (const SkinLayout& skin = SkinLayoutFor(layout.iWinSize);
        skin.timeZoomButton.Contains(point) || skin.voltZoomButton.Contains(point))
        return PointerShape::Knob;
    if (layout.sizeGrip.Contains(point))
        return instrument.calibration.m_fCalibRunning ? PointerShape::Arrow : PointerShape::Sizing;
    if (instrument.view.m_rcThumb.Contains(point))
        return instrument.run.IsInStop() || instrument.devices.IsOnBoardCal() ? PointerShape::Grab
                                                                              : PointerShape::Arrow;
    if (!layout.m_rcScope.Contains(point))
        return PointerShape::Arrow;

    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        if (instrument.KvTrig.IsChannelOn(channel) && hits.groundMarker[channel].Contains(point))
            return ChannelPointer(PointerShape::ChannelHover, instrument.channels.iChColor[channel]);
    }
    for (int slot = 0; slot < kRefSlotCount; ++slot)
    {
        if (instrument.references.m_iRefState[slot] != RefState::Empty && hits.referenceMarker[slot].Contains(point))
            return PointerShape::Marker;
    }
    if ((instrument.display.m_fTimeBarEnable && hits.timeScaleMarker.Contains(point)) ||
        hits.mathMarker.Contains(point) || hits.spectrumMarker[0].Contains(point) ||
        hits.spectrumMarker[1].Contains(point))
        return PointerShape::Marker;
    if (hits.triggerPositionMarker.Contains(point))
        return PointerShape::TriggerTime;
    if (hits.levelAMarker.Contains(point) || hits.levelBMarker.Contains(point))
        return PointerShape::TriggerLevel;
    const Cursors& cursors = instrument.cursors;
    if (cursors.ShowsTimePair() && (hits.timeCursor[0].Contains(point) || hits.timeCursor[1].Contains(point)))
        return PointerShape::TimeCursor;
    if (cursors.ShowsVoltPair() && (hits.voltCursor[0].Contains(point) || hits.voltCursor[1].Contains(point)))
        return PointerShape::VoltCursor;
    if (layout.m_rcWave.Contains(point))
    {
        if (!instrument.spectrum.IsOn())
            return PointerShape::Waveform;
        m_panel.instrument.spectrum.m_iFftMarkerX = point.x - layout.m_rcWave.left;
        m_panel.shell.Invalidate(layout.m_rcWave);
    }
    return PointerShape::Arrow;
}

} // namespace kiv
