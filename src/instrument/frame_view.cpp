#include "instrument/frame_view.h"

#include "base/arithmetic.h"
#include "instrument/instrument.h"

namespace kiv
{

bool FrameView::HasData(int channel) const
{
    if (Samples(channel).empty() || m_block->IsChannelOff(channel) || !m_block->trigger.IsChannelOn(channel))
        return false;
    const bool firstUnitOnly = !m_onBoardCal && m_block->IsDelayedFrame();
    return !firstUnitOnly || UnitOf(channel) == 0;
}

std::span<const std::int16_t> FrameView::Samples(int channel) const
{
    if (channel < 0 || channel >= m_channelCount)
        return {};
    return m_block->Samples(channel);
}

ChannelCalibration FrameView::Calibration(int channel) const
{
    return {.zeroCode = m_block->zeroCode[channel],
            .gainMv = m_block->gainMv[channel],
            .baseMv = m_block->baseMv[channel],
            .offsetVolts = m_block->offsetVolts[channel],
            .probe = m_block->probe[channel]};
}

TimeAxis FrameView::Axis() const
{
    const std::int64_t count = std::max(m_block->sampleCount, 0);
    const std::int64_t beforeMiddle = SaturatingMul(count / 2, SamplePeriod());
    return {.start = SaturatingSub(-beforeMiddle, m_block->timeOffsetPs), .period = SamplePeriod(), .count = count};
}

FrameView LiveFrameView(const Instrument& instrument)
{
    return {instrument.frame.m_AcqBlock, instrument.devices.ChannelCount(), instrument.devices.IsOnBoardCal()};
}

FrameView LockedFrameView(const Instrument& instrument)
{
    return {instrument.frame.locked.m_LockBlock, instrument.devices.ChannelCount(), instrument.devices.IsOnBoardCal()};
}

std::span<const std::int16_t> HeldSamples(const Instrument& instrument, int channel)
{
    const std::span<const std::int16_t> claimed = LiveFrameView(instrument).Samples(channel);
    // An interleaving unit's two channels may share one buffer: the unit's both halves.
    const SampleBuffers& buffers = instrument.frame.buffers;
    const std::span<const std::int16_t> unit = buffers.Half(ChannelOf(UnitOf(channel), 0));
    if (claimed.empty() || unit.empty())
        return {};
    const std::ptrdiff_t offset = claimed.data() - unit.data();
    const std::ptrdiff_t size = 2 * static_cast<std::ptrdiff_t>(buffers.SamplesPerHalf());
    if (offset < 0 || offset > size)
        return {};
    return claimed.first(std::min(claimed.size(), static_cast<std::size_t>(size - offset)));
}

std::span<const std::int16_t> RollRing(const Instrument& instrument, int channel)
{
    const std::span<const std::int16_t> buffer = instrument.frame.buffers.Half(channel);
    return std::ssize(buffer) >= kRollRingLength ? buffer.first(kRollRingLength) : std::span<const std::int16_t>{};
}

} // namespace kiv
