#include "analysis/core/level_crossings.h"

#include "base/arithmetic.h"

#include <numeric>

namespace kiv
{
namespace
{

constexpr std::int64_t kLeastSwing = 10;
constexpr std::int64_t kSwingPerHalfBand = 10;

enum class Side
{
    Inside,
    Below,
    Above
};

/// Adds up the time between edges, whole cycles only.
class CycleCounter
{
public:
    void AddEdge(std::int64_t position, Side entered)
    {
        if (m_edges > 0)
        {
            (entered == Side::Above ? m_open.lowSamples : m_open.highSamples) += position - m_lastEdge;
            m_open.halfCycles = m_edges;
            if (m_edges % 2 == 0)
            {
                m_whole = m_open;
            }
        }
        m_lastEdge = position;
        ++m_edges;
    }

    [[nodiscard]] LevelCrossings WholeCycles() const { return m_whole; }

private:
    int m_edges = 0;
    std::int64_t m_lastEdge = 0;
    LevelCrossings m_open;
    LevelCrossings m_whole;
};

template <class Sample>
LevelCrossings Count(std::int64_t max, std::int64_t min, std::span<const Sample> samples, AcquireMode mode)
{
    const std::int64_t swing = SaturatingSub(max, min);
    if (swing < kLeastSwing)
    {
        return {};
    }
    const auto avoidZero = [](std::int64_t level) { return level == 0 ? 1 : level; };
    const std::int64_t middle = SaturatingAdd(max, min) / 2;
    const std::int64_t low = avoidZero(middle - swing / kSwingPerHalfBand);
    const std::int64_t high = avoidZero(middle + swing / kSwingPerHalfBand);
    const std::size_t stride = mode == AcquireMode::Envelope || mode == AcquireMode::PeakDetect ? 2 : 1;

    CycleCounter counter;
    Side side = Side::Inside;
    std::size_t bandEntry = 0; // the first sample after the last one outside the band
    for (std::size_t index = 0; index < samples.size(); index += stride)
    {
        if (samples[index] >= low && samples[index] <= high)
        {
            continue;
        }
        const Side now = samples[index] < low ? Side::Below : Side::Above;
        if (side != Side::Inside && now != side)
        {
            counter.AddEdge(static_cast<std::int64_t>(std::midpoint(bandEntry, index)), now);
        }
        side = now;
        bandEntry = index + stride;
    }
    return counter.WholeCycles();
}

} // namespace

LevelCrossings CountLevelCrossings(std::int64_t max, std::int64_t min, std::span<const std::int16_t> samples,
                                   AcquireMode mode)
{
    return Count(max, min, samples, mode);
}

LevelCrossings CountLevelCrossings(std::int64_t max, std::int64_t min, std::span<const std::int64_t> samples,
                                   AcquireMode mode)
{
    return Count(max, min, samples, mode);
}

} // namespace kiv
