#include "acquisition/core/averaging.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr std::int32_t kDefaultFrameCount = 16;

bool TakesPart(const Instrument& instrument, std::int32_t mask, int channel)
{
    // A channel that is off may share the buffer of its partner.
    return (mask >> channel & 1) != 0 && instrument.KvTrig.IsChannelOn(channel);
}

/// Positions outside the frame read as its first or last sample.
std::int16_t SampleNear(std::span<const std::int16_t> codes, std::int64_t index)
{
    return codes[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, std::ssize(codes) - 1))];
}

/// By how many samples the frame must move left to lie on its trigger time.
double ShiftInSamples(const AcqParamBlock& block, int channel)
{
    const auto offsetPs = static_cast<double>(block.triggerOffsetPs[UnitOf(channel)]);
    const auto limit = static_cast<double>(block.sampleCount);
    return std::clamp(-offsetPs / static_cast<double>(PeriodOfRate(block.sampleRate)), -limit, limit);
}

void CopyShifted(std::span<const std::int16_t> codes, double shift, std::span<std::int32_t> shifted)
{
    const double whole = std::floor(shift);
    const double fraction = shift - whole;
    auto index = static_cast<std::int64_t>(whole);
    for (std::int32_t& value : shifted)
    {
        const int left = SampleNear(codes, index);
        const int right = SampleNear(codes, ++index);
        value = static_cast<std::int32_t>(left + (right - left) * fraction);
    }
}

} // namespace

void FrameRing::Shape(int slots, std::size_t length)
{
    m_frames.resize(static_cast<std::size_t>(slots) * length);
    m_mean.resize(length);
}

std::span<std::int32_t> FrameRing::Slot(int slot)
{
    return std::span(m_frames).subspan(static_cast<std::size_t>(slot) * m_mean.size(), m_mean.size());
}

std::span<const std::int32_t> FrameRing::Mean(int filled)
{
    // 64 values of 32,767,000 at most: the sums just fit.
    std::ranges::fill(m_mean, 0);
    for (int slot = 0; slot < filled; ++slot)
        std::ranges::transform(m_mean, Slot(slot), m_mean.begin(), std::plus{});
    for (std::int32_t& value : m_mean)
        value /= filled;
    return m_mean;
}

bool FrameAverager::AverageFrames(Instrument& instrument)
{
    AcqParamBlock& block = instrument.frame.m_AcqBlock;
    AcquireSettings& settings = instrument.acquire;
    if (m_fAvgMemFail || instrument.KvTrig.mode == TriggerMode::Single || block.IsDelayedFrame())
        return true;
    if (settings.iAverage <= 0 || settings.iAverage > AcquireSettings::kMaxAverage)
        settings.iAverage = kDefaultFrameCount;

    const std::tuple wanted(settings.iAverage, settings.iAverageSrc, block.IsInterpolated());
    if (auto inUse = std::tie(m_iAvgRingLen, m_channels, m_ofColumns); inUse != wanted)
    {
        inUse = wanted;
        Reset();
    }

    try
    {
        for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
        {
            if (!TakesPart(instrument, m_channels, channel))
                continue;
            if (m_ofColumns)
                AverageColumns(instrument, channel);
            else if (block.sampleCount <= kLongestKeptFrame)
                AverageInRing(instrument, channel);
            else
                AverageRunning(instrument, channel);
        }
    }
    catch (const std::bad_alloc&)
    {
        m_pAvgOut = {};
        m_fAvgMemFail = true;
        return false;
    }

    m_iAvgCount = std::min(m_iAvgCount + 1, m_iAvgRingLen);
    m_iAvgRingIdx = (m_iAvgRingIdx + 1) % m_iAvgRingLen;
    if (!m_ofColumns)
        block.triggerOffsetPs = {};
    return true;
}

void FrameAverager::AverageColumns(Instrument& instrument, int channel)
{
    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const auto first = static_cast<std::size_t>(block.interpFirst);
    const auto count = static_cast<std::size_t>(block.interpLast - block.interpFirst) + 1;
    const std::span columns = std::span(instrument.frame.m_pInterp[channel]).subspan(first, count + 1);

    FrameRing& ring = m_ppFrameRing[channel];
    ring.Shape(m_iAvgRingLen, count);
    std::ranges::transform(columns.first(count), columns.last(count), ring.Slot(m_iAvgRingIdx).begin(),
                           [](std::int32_t value, std::int32_t next) { return (value + next) / 2; });
    std::ranges::copy(ring.Mean(std::min(m_iAvgCount + 1, m_iAvgRingLen)), columns.begin());
}

void FrameAverager::AverageInRing(Instrument& instrument, int channel)
{
    // Without a trigger there is no time to align on; a frame is then anywhere between two samples.
    constexpr double kUntriggeredShift = 0.5;

    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const std::span<std::int16_t> codes = block.Samples(channel);
    FrameRing& ring = m_ppFrameRing[channel];
    ring.Shape(m_iAvgRingLen, codes.size());
    CopyShifted(codes, block.IsAutoTriggered() ? kUntriggeredShift : ShiftInSamples(block, channel),
                ring.Slot(m_iAvgRingIdx));
    std::ranges::transform(ring.Mean(std::min(m_iAvgCount + 1, m_iAvgRingLen)), codes.begin(),
                           [](std::int32_t mean) { return static_cast<std::int16_t>(mean); });
}

void FrameAverager::AverageRunning(Instrument& instrument, int channel)
{
    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const std::span<std::int16_t> codes = block.Samples(channel);
    std::vector<std::int16_t>& means = m_pAvgOut[channel];
    means.resize(codes.size());

    const double earlierFrames = std::max(m_iAvgCount, 1);
    auto index = block.IsAutoTriggered() ? 0 : static_cast<std::int64_t>(ShiftInSamples(block, channel));
    for (std::int16_t& mean : means)
        mean = static_cast<std::int16_t>(mean + (SampleNear(codes, index++) - mean) / earlierFrames);
    std::ranges::copy(means, codes.begin());
}

void FrameEnvelope::EnvelopeFrames(Instrument& instrument)
{
    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const AcquireSettings& settings = instrument.acquire;
    if (!instrument.devices.IsOnBoardCal() || instrument.KvTrig.mode == TriggerMode::Single ||
        block.sampleCount > kLongestKeptFrame)
        return;
    if (std::exchange(m_channels, settings.iEnvelopeSrc) != settings.iEnvelopeSrc)
        Reset();

    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        if (!TakesPart(instrument, m_channels, channel))
            continue;
        const std::span<std::int16_t> codes = block.Samples(channel);
        std::vector<std::int16_t>& envelope = m_envelope[channel];
        if (m_iEnvCount != 0 && envelope.size() == codes.size())
        {
            for (std::size_t index = 0; index + 1 < codes.size(); index += 2)
            {
                codes[index] = std::max(codes[index], envelope[index]);
                codes[index + 1] = std::min(codes[index + 1], envelope[index + 1]);
            }
        }
        envelope.assign(codes.begin(), codes.end());
    }

    // Unsigned, kEndless is a length that is never reached.
    const auto length = static_cast<std::uint32_t>(settings.iEnvelope == 0 ? kDefaultFrameCount : settings.iEnvelope);
    m_iEnvCount = (m_iEnvCount + 1) % length;
}

} // namespace kiv
