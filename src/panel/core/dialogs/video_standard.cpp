#include "panel/core/dialogs/video_standard.h"

#include "instrument/scales.h"

#include <algorithm>
#include <vector>

namespace kiv
{
namespace
{

constexpr std::size_t kMostEdges = 1200;
constexpr std::size_t kPatternEdges = 16;
constexpr int kToleranceSamples = 5;
constexpr int kToleranceLines = 5;
constexpr std::int64_t kLowestPlausibleMillihertz = 15'000'000;

// One more than the most, at which it gives up: so many edges are no video signal.
std::vector<int> FindEdges(std::span<const std::int16_t> codes, int threshold)
{
    std::vector<int> edges;
    for (std::size_t i = 1; i < codes.size() && edges.size() <= kMostEdges; ++i)
    {
        if ((codes[i] > threshold) != (codes[i - 1] > threshold))
            edges.push_back(static_cast<int>(i));
    }
    return edges;
}

bool RepeatsStartAt(const std::vector<int>& edges, std::size_t at)
{
    for (std::size_t i = 0; i + 1 < kPatternEdges; ++i)
    {
        if (std::abs((edges[at + i + 1] - edges[at + i]) - (edges[i + 1] - edges[i])) > kToleranceSamples)
            return false;
    }
    return true;
}

// In samples: from the first edge to where the pulses of the sync interval come again.
std::optional<int> FieldLength(const std::vector<int>& edges)
{
    for (std::size_t at = kPatternEdges; at + kPatternEdges < edges.size(); ++at)
    {
        if (RepeatsStartAt(edges, at))
            return edges[at] - edges[0];
    }
    return std::nullopt;
}

} // namespace

VideoLineBlock VideoLineBlockOf(const TriggerOptions& options)
{
    constexpr std::array<std::int64_t, TriggerOptions::kCustomHorzFreq> kLinePeriodsPs{63'555'579, 64'000'000,
                                                                                       63'500'127};
    const bool custom = options.iHorzFreqIndex == TriggerOptions::kCustomHorzFreq;
    return {.linesPerFrame = LinesPerFrame(options.iVideoType),
            .linePeriodPs = custom ? 1000 * kPicosecondsPerSecond / std::max(options.iHorzFreq, 1)
                                   : kLinePeriodsPs.at(options.iHorzFreqIndex)};
}

std::optional<VideoSignal> RecogniseVideo(std::span<const std::int16_t> codes, int threshold)
{
    const std::vector<int> edges = FindEdges(codes, threshold);
    const std::optional<int> field = edges.size() <= kMostEdges ? FieldLength(edges) : std::nullopt;
    if (!field)
        return std::nullopt;

    // In the sync interval the pulses come every half line, so a field holds as many of these as a frame has lines.
    const int halfLines = *field / (edges[2] - edges[0]);
    for (const VideoStandard standard : {VideoStandard::Ntsc, VideoStandard::PalSecam})
    {
        const std::int64_t millihertz = 1000 * kVideoSampleRate * LinesPerFrame(standard) / 2 / *field;
        if (std::abs(halfLines - LinesPerFrame(standard)) <= kToleranceLines &&
            millihertz >= kLowestPlausibleMillihertz)
            return VideoSignal{standard, static_cast<std::int32_t>(millihertz)};
    }
    return std::nullopt;
}

} // namespace kiv
