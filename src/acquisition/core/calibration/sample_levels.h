// The levels of a flat line and of a square wave in the raw codes of a 10-bit converter.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kiv
{

/// `codes` without the six samples at either end, which are not to be trusted.
std::span<const std::int16_t> Trimmed(std::span<const std::int16_t> codes);

/// The mean of the trimmed codes; 0 when there are none.
double TrimmedMean(std::span<const std::int16_t> codes);

struct SquareLevels
{
    double low = 0;
    double high = 0;
};

/// The two levels of a square wave: on each side of the mean, the mean of the most frequent codes, which leaves out
/// the edges and their ringing. Nothing when a code is outside the converter's range or the signal has one level only.
std::optional<SquareLevels> SampleHistogramStats(std::span<const std::int16_t> codes);

} // namespace kiv
