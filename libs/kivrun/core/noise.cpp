#include "kivrun/core/noise.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace kiv::sim
{
namespace
{

/// By the Box-Muller method, because std::normal_distribution differs between standard libraries.
std::vector<float> MakeNormalValues()
{
    std::mt19937 random;
    const auto uniform = [&] { return (static_cast<double>(random()) + 1) * 0x1p-32; };
    std::vector<float> values(65536);
    for (float& value : values)
    {
        const double radius = std::sqrt(-2 * std::log(uniform()));
        value = static_cast<float>(radius * std::cos(2 * std::numbers::pi * uniform()));
    }
    return values;
}

} // namespace

std::span<const float> NormalValues()
{
    static const std::vector<float> values = MakeNormalValues();
    return values;
}

std::span<const float> Noise::Next(std::size_t count)
{
    const std::span<const float> values = NormalValues();
    return values.subspan(m_random() % (values.size() - kLongestRun), count);
}

} // namespace kiv::sim
