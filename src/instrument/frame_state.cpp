#include "instrument/frame_state.h"

#include <algorithm>

namespace kiv
{

bool SampleBuffers::Allocate(int unitCount, int samplesPerHalf)
{
    Release();
    if (samplesPerHalf <= 0)
        return false;
    for (int unit = 0; unit < unitCount; ++unit)
    {
        // calloc leaves the pages untouched: a buffer costs memory only as far as frames fill it.
        void* samples = std::calloc(static_cast<std::size_t>(samplesPerHalf), kChannelsPerUnit * sizeof(std::int16_t));
        if (samples == nullptr)
        {
            Release();
            return false;
        }
        m_pSampleBuf.emplace_back(static_cast<std::int16_t*>(samples));
    }
    m_iSampleHalf = samplesPerHalf;
    return true;
}

void SampleBuffers::Release()
{
    m_pSampleBuf.clear();
    m_iSampleHalf = 0;
}

std::span<std::int16_t> SampleBuffers::Half(int channel) const
{
    if (channel < 0 || UnitOf(channel) >= UnitCount())
        return {};
    const auto length = static_cast<std::size_t>(m_iSampleHalf);
    return {m_pSampleBuf[UnitOf(channel)].get() + InputOf(channel) * length, length};
}

void FrameState::PlaceScreenWindow(const ScreenWindow& window)
{
    m_AcqBlock.firstSample = window.firstSample;
    m_AcqBlock.lastSample = window.lastSample;
    m_AcqBlock.triggerIndex = window.triggerIndex;
    m_AcqBlock.windowStartPs = window.startPs;
    m_AcqBlock.windowEndPs = window.endPs;
}

void FrameState::ShowInterpolated(int factor, int first, int last)
{
    m_AcqBlock.viewFlags |= AcqParamBlock::kInterpolated;
    m_AcqBlock.interpFirst = first;
    m_AcqBlock.interpLast = last;
    m_AcqBlock.interpFactor = factor;
    for (int channel = 0; channel < kMaxChannels; ++channel)
        m_AcqBlock.interpolated[channel] = m_pInterp[channel].data();
}

void FrameState::Discard()
{
    m_AcqBlock.viewFlags = 0;
    MarkChanged();
}

void FrameState::AdoptDescription(const AcqParamBlock& block)
{
    const PerChannel<std::int16_t*> ownSamples = m_AcqBlock.samples;
    const PerChannel<std::int32_t*> ownInterpolated = m_AcqBlock.interpolated;
    m_AcqBlock = block;
    m_AcqBlock.samples = ownSamples;
    m_AcqBlock.interpolated = ownInterpolated;
    m_AcqBlock.sampleCount = std::min(m_AcqBlock.sampleCount, buffers.SamplesPerHalf());
}

void FrameState::Adopt(SampleBuffers&& samples, const AcqParamBlock& block)
{
    buffers = std::move(samples);
    m_AcqBlock = block;
}

void FrameState::DescribeRecording(std::int64_t sampleRate, int sampleCount)
{
    m_AcqBlock.sampleRate = sampleRate;
    m_AcqBlock.sampleCount = std::min(sampleCount, buffers.SamplesPerHalf());
}

} // namespace kiv
