#include "display/core/extremes.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

constexpr std::size_t kLanes = 32;

/// Independent lanes of a fixed count let the compiler use vector instructions, so that the loop runs at the speed
/// of the memory. `codes` holds a whole number of lane groups.
CodeExtremes FindInLanes(std::span<const std::int16_t> codes)
{
    std::array<std::int16_t, kLanes> mins;
    std::array<std::int16_t, kLanes> maxs;
    mins.fill(codes.front());
    maxs.fill(codes.front());
    for (const std::int16_t* group = codes.data(); group != codes.data() + codes.size(); group += kLanes)
    {
        for (std::size_t lane = 0; lane < kLanes; ++lane)
        {
            const std::int16_t code = group[lane];
            mins[lane] = code < mins[lane] ? code : mins[lane];
            maxs[lane] = code > maxs[lane] ? code : maxs[lane];
        }
    }
    return {std::ranges::min(mins), std::ranges::max(maxs)};
}

} // namespace

CodeExtremes FindExtremes(std::span<const std::int16_t> codes, std::size_t step)
{
    const std::size_t inLanes = step == 1 ? codes.size() / kLanes * kLanes : 0;
    CodeExtremes found = inLanes > 0 ? FindInLanes(codes.first(inLanes)) : CodeExtremes{codes[0], codes[0]};
    for (std::size_t i = inLanes; i < codes.size(); i += step)
    {
        found.min = std::min(found.min, codes[i]);
        found.max = std::max(found.max, codes[i]);
    }
    return found;
}

} // namespace kiv
