// The smallest and largest code of a run of samples: the inner loop of drawing a long record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kiv
{

struct CodeExtremes
{
    std::int16_t min = 0;
    std::int16_t max = 0;
};

/// Looks at `codes[0]`, `codes[step]`, `codes[2 * step]` and so on. `codes` must not be empty.
CodeExtremes FindExtremes(std::span<const std::int16_t> codes, std::size_t step = 1);

} // namespace kiv
