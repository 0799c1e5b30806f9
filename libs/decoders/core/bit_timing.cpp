#include "decoders/core/bit_timing.h"

#include "hwapi/decode_bus_fields.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kiv::decoders
{
namespace
{

std::vector<Sample> SortedPulseWidths(const Line& line)
{
    constexpr std::size_t kPulsesMeasured = 4096;
    std::vector<Sample> widths;
    for (Sample begin = line.NextEdge(0); widths.size() < kPulsesMeasured;)
    {
        const Sample end = line.NextEdge(begin);
        if (end == line.Size())
            break;
        widths.push_back(end - begin);
        begin = end;
    }
    std::ranges::sort(widths);
    return widths;
}

// The narrowest pulses that are too many to be glitches.
std::span<const Sample> SingleBitPulses(std::span<const Sample> sorted)
{
    constexpr std::size_t kGlitchShare = 12;
    for (auto first = sorted.begin(); first != sorted.end(); ++first)
    {
        const std::span alike(first, std::upper_bound(first, sorted.end(), *first + *first / 2));
        if (alike.size() > sorted.size() / kGlitchShare)
            return alike;
    }
    return sorted.first(1);
}

} // namespace

std::optional<double> MeasureBitLength(const Line& line)
{
    const std::vector<Sample> widths = SortedPulseWidths(line);
    if (widths.empty())
        return std::nullopt;
    const std::span<const Sample> singles = SingleBitPulses(widths);

    // Refine with ever wider pulses. Those that are no whole number of bits hold idle time and say nothing.
    constexpr double kLongestRun = 6;
    constexpr double kWholeBitSlack = 0.3;
    double samples = 0;
    double bits = 0;
    for (const Sample& width : std::span(singles.data(), widths.data() + widths.size()))
    {
        const double run = width <= singles.back() ? 1 : static_cast<double>(width) * bits / samples;
        if (std::round(run) <= kLongestRun && std::abs(run - std::round(run)) < kWholeBitSlack)
        {
            samples += static_cast<double>(width);
            bits += std::round(run);
        }
    }
    return samples / bits;
}

bool IsRateWithinTolerance(double measuredLength, double nominalLength, int toleranceIndex)
{
    const int percent = std::clamp(toleranceIndex, 0, kToleranceChoices - 1) + 1;
    return std::abs(nominalLength / measuredLength - 1) * 100 <= percent;
}

BitClock::BitClock(const Line& line, Sample firstBit, double bitLength)
    : m_line(line), m_bitBegin(static_cast<double>(firstBit)), m_bitLength(bitLength)
{
}

Sample BitClock::Position() const
{
    return std::min(SampleAt(m_bitBegin), m_line.Size());
}

} // namespace kiv::decoders
