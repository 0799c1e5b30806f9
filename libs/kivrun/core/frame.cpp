#include "kivrun/core/frame.h"

#include <cmath>
#include <ctime>

namespace kiv::sim
{
namespace
{

/// The deepest frame of the 512K model has its trigger point near the start.
constexpr std::int32_t kFrontTriggeredCount = 524'288;
/// From this rate on, a unit that is calibrated by software measures where between two samples the trigger fell.
constexpr std::int64_t kFineTriggerRate = 100'000'000;
constexpr Picoseconds kStackCableDelayPs = 25'000;
constexpr std::int32_t kSingleStepBits = 12;

/// The trigger offsets of a stack that is calibrated by software. The program turns the raw value into a time by
/// a fixed rule and moves the traces by that time, so the samples have to be taken as much later.
struct TriggerOffset
{
    std::int64_t raw = 0;
    Picoseconds ps = 0;
};

TriggerOffset SoftwareTriggerOffset(const RigUnit& unit, const TriggerRecord& trigger, std::int64_t sampleRate)
{
    constexpr std::int64_t kRawAtZero = 660;
    constexpr std::int64_t kRawWhenSlow = 1100;
    constexpr std::int64_t kSlowModelEquivalentRate = 2'500'000'000;

    const bool fine = sampleRate >= kFineTriggerRate;
    if (!fine && !(unit.variant && unit.model == ModelCode::Software50Ms))
        return {};

    const Picoseconds period = kSecond / sampleRate;
    const bool slowClock = !fine || sampleRate == kSlowModelEquivalentRate;
    const Picoseconds clockPeriod = slowClock ? 20'000 : 10'000;
    const Picoseconds position = trigger.positionPs;
    const Picoseconds inClock =
        (position >= 0 ? position : position / period * period + 100'000 * clockPeriod) % clockPeriod;
    const Picoseconds latency = inClock + (slowClock ? -8000 : unit.variant ? -3500 : 4000);

    // Where the unit is free to, it reports the value that brings the offset nearest to 0.
    const std::int64_t raw = fine ? kRawAtZero - latency * 100 / period : kRawWhenSlow;
    return {raw, (raw - kRawAtZero) * period / 100 + latency};
}

/// The only channel that is on, when both converters of a lone unit take turns at sampling it.
std::optional<int> InterleavedChannel(const Frame& frame)
{
    const Unit& unit = frame.stack.front();
    const TriggerRecord& trigger = frame.settings.trigger;
    const std::int64_t topRate = unit.Setup().model == ModelCode::Software50Ms ? 50'000'000 : 100'000'000;
    const bool realTime = trigger.captureMode != AcquireMode::Equivalent;
    const bool fast = frame.settings.sampleRate >= topRate && realTime && frame.stack.size() == 1;
    if (unit.GetFamily() != Family::Software || !fast || (trigger.IsChannelOn(0) && trigger.IsChannelOn(1)))
        return std::nullopt;
    return trigger.IsChannelOn(0) ? 0 : 1;
}

Sampling SamplingOf(const Frame& frame, bool highResolution)
{
    const TriggerRecord& trigger = frame.settings.trigger;
    if (frame.stack.front().GetFamily() == Family::OnBoard && highResolution)
        return Sampling::Means;
    const bool peaks =
        trigger.HasFlag(TriggerRecord::kPeakCapture) && !trigger.HasFlag(TriggerRecord::kCalibrationCapture);
    return peaks ? Sampling::Peaks : Sampling::Plain;
}

/// Of two channels that share a buffer, it holds the one that is on.
bool LeavesBufferToPartner(int channel, const AcqParamBlock& block)
{
    const int owner = ChannelOf(UnitOf(channel), block.IsChannelOff(ChannelOf(UnitOf(channel), 0)) ? 1 : 0);
    return channel != owner && block.samples[channel] == block.samples[owner];
}

void SampleChannels(const Frame& frame, const FrameLayout& layout, Picoseconds offsetPs, Sampling sampling,
                    const AcqParamBlock& block)
{
    const bool software = frame.stack.front().GetFamily() == Family::Software;
    const std::optional<int> interleaved = InterleavedChannel(frame);
    Noise noise(static_cast<std::uint32_t>(frame.number));

    for (int ch = 0; ch < std::ssize(frame.stack) * kChannelsPerUnit; ++ch)
    {
        if (LeavesBufferToPartner(ch, block))
            continue;
        Channel channel = ChannelOfStack(frame.stack, interleaved.value_or(ch), frame.settings);
        double startPs =
            layout.StartPs() + static_cast<double>(offsetPs) + frame.jitterPs[InputOf(ch)] * noise.Next(1)[0];
        if (software)
            startPs += static_cast<double>(UnitOf(ch) * kStackCableDelayPs);
        if (interleaved)
        {
            channel.converter = frame.stack.front().InterleavedConverterOf(ch, *interleaved, frame.settings);
            startPs += ch == *interleaved ? 0 : layout.PeriodPs() / 2;
        }
        const SampleTimes times{static_cast<long double>(frame.triggerTime) + startPs, layout.PeriodPs()};
        channel.Sample(times, sampling, noise, block.Samples(ch));
    }
}

void DescribeFrame(const Frame& frame, const FrameLayout& layout, AcqParamBlock& block)
{
    DescribeChannels(frame.stack, frame.settings, block);
    block.screenWidth = frame.settings.screenWidth;
    block.screenHeight = frame.settings.screenHeight;
    block.timeDiv = frame.settings.timeDiv;
    block.sampleRate = layout.sampleRate;
    block.sampleCount = layout.sampleCount;
    block.timeOffsetPs = layout.triggerShiftPs;
    block.triggerOffsetPs = {};
    block.viewFlags = 0;
    block.trigger = frame.settings.trigger;
    block.trigger.bufferLength = layout.sampleCount;
    block.trigger.recordLength = layout.recordLength;
    if (frame.settings.trigger.IsDelayed())
        block.frameFlags |= AcqParamBlock::kDelayedFrame;
    if (frame.automatic)
        block.frameFlags |= AcqParamBlock::kAutoTriggered;
}

} // namespace

FrameLayout::FrameLayout(const Unit& firstUnit, const Settings& settings)
    : sampleRate(settings.sampleRate),
      sampleCount(FrameSampleCount(settings.trigger, firstUnit.GetFamily() == Family::OnBoard)),
      recordLength(std::min(settings.trigger.recordLength, sampleCount)), middleIndex(sampleCount / 2),
      triggerShiftPs(settings.trigger.IsDelayed() ? -settings.trigger.delayPs : settings.trigger.positionPs)
{
    if (firstUnit.Setup().model == ModelCode::Software512K && sampleCount == kFrontTriggeredCount)
        middleIndex = sampleCount / 16;

    // Equivalent time: many short captures, each a little later than the last, are woven into one.
    if (firstUnit.GetFamily() == Family::Software && settings.trigger.captureMode == AcquireMode::Equivalent)
    {
        sampleRate *= settings.acquisitionWord;
        recordLength = sampleCount / 512 * 500;
    }
}

void DescribeChannels(const Stack& stack, const Settings& settings, AcqParamBlock& block)
{
    const bool onBoard = stack.front().GetFamily() == Family::OnBoard;
    block.captureTime = std::time(nullptr);
    block.voltDivMv = settings.voltDivMv;
    block.ground = settings.ground;
    block.probe = settings.probe;
    block.frameFlags = settings.trigger.flags & TriggerRecord::kHiddenChannels;
    block.trigger.flags = settings.trigger.flags;
    block.adcBits = onBoard ? settings.adcBits : 8;
    // The measurements take 8 bits for codes in steps of 16. Units calibrated by software and the generators of demo
    // mode give codes in steps of one, which they measure as finely as 12 bits.
    block.resolutionBits = onBoard ? block.adcBits : kSingleStepBits;
    block.conversionMethod = {};
    block.zeroCode = {};
    block.baseMv = {};
    block.gainMv = ForAllChannels(1.0);
    block.offsetVolts = {};

    for (int ch = 0; ch < std::ssize(stack) * kChannelsPerUnit; ++ch)
    {
        const Converter converter = stack[UnitOf(ch)].ConverterOf(ch, settings);
        block.zeroCode[ch] = converter.zeroCode;
        block.baseMv[ch] = converter.baseMv;
        block.gainMv[ch] = converter.mvPerCode;
        block.offsetVolts[ch] = onBoard ? settings.offsetUv[ch] / 1e6 : 0;
    }
}

void ReadFrame(const Frame& frame, bool highResolution, AcqParamBlock& block)
{
    const Unit& first = frame.stack.front();
    const FrameLayout layout(first, frame.settings);
    DescribeFrame(frame, layout, block);

    TriggerOffset offset;
    if (first.GetFamily() == Family::Software)
        offset = SoftwareTriggerOffset(first.Setup(), frame.settings.trigger, layout.sampleRate);
    block.triggerOffsetPs[0] = offset.raw;
    SampleChannels(frame, layout, offset.ps, SamplingOf(frame, highResolution), block);
}

} // namespace kiv::sim
