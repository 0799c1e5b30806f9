#include "panel/core/wheel.h"

#include "base/arithmetic.h"
#include "display/core/skin_layout.h"
#include "hwapi/hardware_calls.h"
#include "instrument/sample_rate.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"
#include "panel/core/dialogs/video_standard.h"
#include "panel/core/offset_limits.h"
#include "panel/core/pages/pages.h"
#include "panel/core/setting_steps.h"

#include <algorithm>

namespace kiv
{
namespace
{

StepDirection DirectionOf(int delta)
{
    return delta < 0 ? StepDirection::Down : StepDirection::Up;
}

bool IsOverCell(const Layout& layout, int cell, Point point)
{
    return layout.m_rcPanelCell[cell].Contains(point);
}

// An item counts by its label or by its value.
bool IsOverItem(const Layout& layout, int item, Point point)
{
    return IsOverCell(layout, 2 * item, point) || IsOverCell(layout, 2 * item + 1, point);
}

std::optional<int> ItemUnder(const Layout& layout, Point point)
{
    for (int item = 0; item < kPanelItemCount; ++item)
    {
        if (IsOverItem(layout, item, point))
            return item;
    }
    return std::nullopt;
}

// value / unit * unit + notches * unit * (level + 1), limited; in 64 bits throughout.
std::int64_t Accelerated(std::int64_t value, std::int64_t unit, int notches, int level, std::int64_t low,
                         std::int64_t high)
{
    const std::int64_t step = SaturatingMul(SaturatingMul(unit, notches), level + 1);
    return std::clamp(SaturatingAdd(value / unit * unit, step), low, high);
}

// The finest step of the trigger timing values at the converter's resolution.
std::int64_t TimeValueFloor(const Instrument& instrument)
{
    const bool singleChannel = IsHighRateSingleChannel(instrument);
    switch (instrument.acquire.iHwBits)
    {
    case 8:
        return singleChannel ? 1000 : 2000;
    case 12:
        return singleChannel ? 2000 : 4000;
    default:
        return 10'000;
    }
}

} // namespace

int WheelAccelerator::Update(int notches, std::uint32_t nowMs)
{
    const std::uint32_t pause = nowMs - m_lastMs;
    if ((notches < 0) != (m_lastNotches < 0))
        m_level = 0;
    else if (pause < 100)
        ++m_level;
    else if (pause >= 800)
        m_level = 0;
    else if (pause >= 500)
        --m_level;
    m_level = std::clamp(m_level, 0, kMaxLevel);
    m_lastMs = nowMs;
    m_lastNotches = notches;
    return m_level;
}

void WheelInput::OnWheelAt(const WheelTurn& turn)
{
    Instrument& instrument = m_panel.instrument;
    if (instrument.autoSet.m_fAutoSetRunning || !instrument.layout.m_rcWindow.Contains(turn.point))
        return;
    if (!StepMarkerScale(turn))
        OnPage(turn);
    if (instrument.layout.m_rcWave.Contains(turn.point))
        ZoomAtPointer(turn);
}

// Over a marker the wheel changes that trace's vertical scale; over the volt knob or its zoom key the current
// channel's, and over the time knob or its zoom key the time base.
bool WheelInput::StepMarkerScale(const WheelTurn& turn)
{
    constexpr std::uint32_t kTraceGroups = 0x1FFFF000U; // references, spectra and math
    constexpr std::uint32_t kAllReferences = 0xFU << 12;
    constexpr std::uint32_t kAllSpectra = 0xFFFU << 16;

    Instrument& instrument = m_panel.instrument;
    const HitAreas& hits = instrument.hitAreas;
    const Point point = turn.point;
    ViewState& view = instrument.view;
    ChannelSettings& channels = instrument.channels;
    const Selection savedSelection = view.m_iSelect;
    const std::int32_t savedChannel = channels.iCurCh;
    const Selection plain(savedSelection.Word() & ~kTraceGroups);

    bool hit = false;
    for (int channel = 0; channel < instrument.devices.ChannelCount() && !hit; ++channel)
    {
        if (instrument.KvTrig.IsChannelOn(channel) && hits.groundMarker[channel].Contains(point))
            channels.iCurCh = channel, view.m_iSelect = plain, hit = true;
    }
    if (!hit && instrument.math.iMath != MathFunction::Off && hits.mathMarker.Contains(point))
        view.m_iSelect = Selection(plain.Word() | Selection::Math().Word()), hit = true;
    const int form = instrument.spectrum.iFFTType == FftType::Linear ? 0 : 1;
    if (!hit && instrument.spectrum.IsOn() && hits.spectrumMarker[form].Contains(point))
        view.m_iSelect = Selection(plain.Word() | kAllSpectra), hit = true;
    for (int slot = 0; slot < kRefSlotCount && !hit; ++slot)
    {
        if (instrument.references.m_iRefState[slot] != RefState::Empty && hits.referenceMarker[slot].Contains(point))
            channels.iCurCh = slot, view.m_iSelect = Selection(plain.Word() | kAllReferences), hit = true;
    }

    const SkinLayout& skin = SkinLayoutFor(instrument.layout.iWinSize);
    const bool logging = instrument.logger.m_fLoggerMode;
    const int notches = NotchesOf(turn.delta);
    const int steps = notches < 0 ? -notches : notches;
    const bool onVolts = skin.AreaOf(Command::VoltDivKnob).Contains(point) || skin.voltZoomButton.Contains(point);
    if ((hit || onVolts) && !logging)
    {
        // A reference marker steps the selected reference, whichever marker it was.
        for (int step = 0; step < steps; ++step)
            StepSetting(m_panel, Scale::VoltDiv(channels.iCurCh), Step::Move(DirectionOf(turn.delta)));
        view.m_iSelect = savedSelection;
        channels.iCurCh = savedChannel;
        m_panel.shell.Invalidate(instrument.hitAreas.channelScaleText[savedChannel]);
        return true;
    }
    view.m_iSelect = savedSelection;
    channels.iCurCh = savedChannel;
    if ((skin.AreaOf(Command::TimeDivKnob).Contains(point) || skin.timeZoomButton.Contains(point)) && !logging)
    {
        for (int step = 0; step < steps; ++step)
            StepSetting(m_panel, Scale::TimeBase(), Step::Move(DirectionOf(turn.delta)));
        return true;
    }
    return false;
}

bool WheelInput::OnPage(const WheelTurn& turn)
{
    Instrument& instrument = m_panel.instrument;
    const Layout& layout = instrument.layout;
    const std::optional<int> item = ItemUnder(layout, turn.point);
    if (!item)
        return false;
    switch (instrument.panel.iFlowFunc)
    {
    case PanelPage::Trigger:
        return OnTriggerPage(turn, *item);
    case PanelPage::Display:
        return instrument.panel.iFuncDspStart == 0 && *item == static_cast<int>(DisplayItem::Offset) &&
               instrument.devices.IsOnBoardCal() && OnDisplayOffset(turn);
    case PanelPage::Acquire:
        if (instrument.devices.IsOnBoardCal() && instrument.devices.m_iDevCount > 1 &&
            *item == static_cast<int>(AcquireItem::Generator))
        {
            int& unit = instrument.acquire.m_iAcqUnit;
            unit = std::clamp(unit - NotchesOf(turn.delta), 0, instrument.devices.m_iDevCount - 1);
            BuildPanelPage(m_panel, PanelPage::Acquire);
            m_panel.shell.Invalidate(layout.m_rcPanel);
            return true;
        }
        return false;
    case PanelPage::Demo:
        for (int generator = 0; generator < 2; ++generator)
        {
            constexpr int kSpecialItems[2] = {static_cast<int>(DemoItem::Special1),
                                              static_cast<int>(DemoItem::Special2)};
            DemoGenBlock& block = instrument.acquire.KvDemo[generator];
            if (block.special != DemoSpecial::Duty || *item != kSpecialItems[generator])
                continue;
            constexpr std::int32_t kLowestDuty = 10;
            constexpr std::int32_t kHighestDuty = 90;
            block.dutyPercent = std::clamp(block.dutyPercent + (turn.delta < 0 ? -1 : 1), kLowestDuty, kHighestDuty);
            m_panel.hardware.KivSetting(SettingCode::DemoGenerator, generator, &block);
            BuildPanelPage(m_panel, PanelPage::Demo);
            m_panel.shell.Invalidate(layout.m_rcPanel);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool WheelInput::OnTriggerPage(const WheelTurn& turn, int item)
{
    Instrument& instrument = m_panel.instrument;
    TriggerRecord& trigger = instrument.KvTrig;
    const Layout& layout = instrument.layout;
    const int parameter = static_cast<int>(TriggerItem::Parameter);
    if (trigger.type == TriggerType::Video && item == parameter &&
        (IsOverCell(layout, 2 * item + 1, turn.point) || trigger.videoMode == VideoMode::ScanLine))
    {
        const int last = LinesPerFrame(instrument.triggerOptions.iVideoType);
        trigger.videoLine = std::clamp(trigger.videoLine + NotchesOf(turn.delta), 0, last);
        BuildPanelPage(m_panel, PanelPage::Trigger);
        m_panel.shell.Invalidate(layout.m_rcPanel);
        instrument.run.RequestRearm();
        return true;
    }
    if (instrument.devices.IsOnBoardCal())
        return OnTriggerTiming(turn, item);

    if (IsDelayInEffect(instrument) && instrument.timeBase.iSecBlock != 1 &&
        item == static_cast<int>(TriggerItem::Delay))
    {
        const std::int64_t period = PeriodOfRate(GetSampleRate(instrument, Of::View));
        std::int64_t longest = 64'000;
        if (instrument.devices.m_iModelCode == ModelCode::Software2M)
            longest = 2'000'000;
        else if (instrument.devices.m_iModelCode == ModelCode::Software512K)
            longest = 512'000;
        const std::int64_t samples =
            std::clamp<std::int64_t>(trigger.delayPs / period + NotchesOf(turn.delta), -32'000, longest);
        trigger.delayPs = samples * period;
        BuildPanelPage(m_panel, PanelPage::Trigger);
        m_panel.shell.Invalidate(layout.m_rcPanel);
        return true;
    }
    return false;
}

bool WheelInput::OnTriggerTiming(const WheelTurn& turn, int item)
{
    enum class Target
    {
        None,
        HoldOff,
        TypeTime,
        Setup,
        Hold,
        EventCount,
        Delay,
    };
    Instrument& instrument = m_panel.instrument;
    TriggerRecord& trigger = instrument.KvTrig;
    using enum TriggerType;
    const TriggerType type = trigger.type;
    const bool timedType = type == Width || type == Pattern || type == Timeout || type == Transition ||
                           type == BTrigger || (type == Runt && trigger.HasRuntWidth());

    Target target = Target::None;
    if (trigger.holdOffOn != 0 && item == static_cast<int>(TriggerItem::HoldOff))
        target = Target::HoldOff;
    else if (timedType && item == static_cast<int>(TriggerItem::Parameter))
        target = Target::TypeTime;
    else if (type == SetupHold && item == static_cast<int>(TriggerItem::Condition))
        target = Target::Setup;
    else if (type == SetupHold && item == static_cast<int>(TriggerItem::Parameter))
        target = Target::Hold;
    else if (type == BEvent && item == static_cast<int>(TriggerItem::Parameter))
        target = Target::EventCount;
    else if (trigger.IsDelayed() && item == static_cast<int>(TriggerItem::Delay))
        target = Target::Delay;
    if (target == Target::None)
        return false;

    const int notches = NotchesOf(turn.delta);
    const int level = m_triggerAccelerator.Update(notches, turn.nowMs);
    const std::int64_t division = DivisionTime(instrument.timeBase.i64TimeDiv);
    const std::int64_t fiftieth = division / 50;
    switch (target)
    {
    case Target::HoldOff: {
        const std::int64_t unit = std::max<std::int64_t>(1, fiftieth / ClockTickPs(instrument.acquire.iHwBits));
        trigger.holdOffTicks = static_cast<std::int32_t>(
            Accelerated(trigger.holdOffTicks, unit, notches, level, 1, TriggerRecord::kMaxHoldOffTicks));
        break;
    }
    case Target::Delay: {
        const std::int64_t floor = IsHighRateSingleChannel(instrument) ? 1000 : 2000;
        const std::int64_t unit = std::max(fiftieth, floor);
        trigger.delayPs = Accelerated(trigger.delayPs, unit, notches, level, -5 * division, 50'000'000'000'000);
        break;
    }
    case Target::EventCount: {
        trigger.bEventIndex = std::clamp(trigger.bEventIndex + notches, 0, TriggerRecord::kMaxEventCount - 1);
        break;
    }
    default: {
        const std::int64_t floor = TimeValueFloor(instrument);
        const std::int64_t unit = std::max(fiftieth, floor);
        if (target == Target::Setup)
            trigger.setupPs = Accelerated(trigger.setupPs, unit, notches, level, 0, 50'000'000);
        else if (target == Target::Hold)
            trigger.holdPs = Accelerated(trigger.holdPs, unit, notches, level, 0, 50'000'000);
        else
            trigger.qualifierPs = Accelerated(trigger.qualifierPs, unit, notches, level, floor, 50'000'000'000'000);
        break;
    }
    }
    BuildPanelPage(m_panel, PanelPage::Trigger);
    m_panel.shell.Invalidate(instrument.layout.m_rcPanel);
    instrument.run.RequestRearm();
    return true;
}

bool WheelInput::OnDisplayOffset(const WheelTurn& turn)
{
    Instrument& instrument = m_panel.instrument;
    ChannelSettings& channels = instrument.channels;
    const int channel = channels.iCurCh;
    const std::int64_t voltDiv = channels.imvVoltDiv[channel];
    const std::int64_t step = turn.ctrl ? voltDiv * 100 : turn.shift ? voltDiv : voltDiv * 10;
    const int notches = NotchesOf(turn.delta);
    const int level = m_offsetAccelerator.Update(notches, turn.nowMs);
    const std::int64_t limit = OffsetLimit(channels.imvVoltDiv[channel]);
    const std::int64_t offset = channels.iuvVofs[channel];
    const std::int64_t moved = SaturatingAdd(
        offset / step * step, SaturatingMul(SaturatingMul(step, notches), std::int64_t{1} << (level / 5)));
    channels.iuvVofs[channel] = static_cast<std::int32_t>(std::clamp(moved, -limit, limit));
    SendOffsets(m_panel.hardware, channels.iuvVofs);
    ReadOffsets(m_panel.hardware, channels.iuvVofs);
    BuildPanelPage(m_panel, PanelPage::Display);
    m_panel.shell.Invalidate(instrument.layout.m_rcPanel);
    m_panel.shell.Invalidate(instrument.layout.m_rcScope);
    if (instrument.run.IsInStop())
        m_panel.shell.UpdateNow();
    return true;
}

void WheelInput::ZoomAtPointer(const WheelTurn& turn)
{
    Instrument& instrument = m_panel.instrument;
    ViewState& view = instrument.view;
    const int column = turn.point.x - instrument.layout.m_rcWave.left;
    const std::int64_t before = PixelToTime(instrument, column);
    StepSetting(m_panel, Scale::TimeBase(), Step::Move(DirectionOf(turn.delta)));
    if (instrument.run.IsInStop() && !instrument.roll.m_fRollMode)
    {
        const std::int64_t after = PixelToTime(instrument, column);
        const std::int64_t reach =
            (GetRecordDuration(instrument, Of::Record) >> 1) - (GetScreenSpan(instrument, Of::View) >> 1);
        const std::int64_t limit = std::max<std::int64_t>(0, reach);
        view.m_i64HorzPos = std::clamp(SaturatingAdd(view.m_i64HorzPos, after - before), -limit, limit);
    }
    RecalcViewWindow(instrument, m_panel.shell);
    InvalidateWide(m_panel.shell, instrument.layout.m_rcHorzBar);
    m_panel.shell.Invalidate(instrument.layout.m_rcScope);
}

} // namespace kiv
