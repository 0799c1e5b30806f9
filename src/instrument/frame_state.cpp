#include "instrument/frame_state.h"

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

} // namespace kiv
