#include "display/core/sinc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kiv
{
namespace
{

constexpr int TapCount(int factor)
{
    return 2 * SincInterpolator::kReach * factor + 1;
}

double Sinc(double x)
{
    return x == 0 ? 1 : std::sin(x * std::numbers::pi) / (x * std::numbers::pi);
}

/// `x` runs from -1 to 1 across the window.
double BlackmanHarris(double x)
{
    const double angle = x * std::numbers::pi;
    return 0.35875 + 0.48829 * std::cos(angle) + 0.14128 * std::cos(2 * angle) + 0.01168 * std::cos(3 * angle);
}

} // namespace

void SincInterpolator::BuildSincKernel(int factor)
{
    const int middle = kReach * factor;
    m_pSincKernel.clear();
    for (int tap = -middle; tap <= middle; ++tap)
    {
        const double samples = static_cast<double>(tap) / factor;
        m_pSincKernel.push_back(Sinc(samples) * BlackmanHarris(samples / kReach));
    }
}

int SincInterpolator::SincUpsample(std::span<const std::int16_t> in, std::span<double> out, int factor)
{
    const int inCount = static_cast<int>(in.size());
    if (factor < 1 || std::ssize(out) / factor < inCount)
        return 0;
    if (std::ssize(m_pSincKernel) != TapCount(factor))
        BuildSincKernel(factor);

    // Upsampling puts factor - 1 zeros after each sample. They add nothing to the sum, so only every factor-th tap is
    // visited: about 30 products for each value, whatever the factor.
    const int middle = kReach * factor;
    const int outCount = inCount * factor;
    for (int i = 0; i < outCount; ++i)
    {
        const int position = i - 1;
        const int first = std::max(0, (position - middle + factor - 1) / factor);
        const int last = std::min(inCount - 1, (position + middle) / factor);
        double sum = 0;
        for (int j = first; j <= last; ++j)
            sum += in[j] * m_pSincKernel[middle + j * factor - position];
        out[i] = sum;
    }
    return outCount;
}

} // namespace kiv
