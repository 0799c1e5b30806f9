// Sin(x)/x interpolation: turns a few samples per division into a smooth curve.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kiv
{

/// Upsamples with a sin(x)/x kernel under a four-term Blackman-Harris window. Not thread-safe: it keeps the kernel
/// of the last factor, so threads that share one take turns.
class SincInterpolator
{
public:
    /// The kernel reaches this many input samples to each side. Closer than that to an end of the input, the output
    /// is pulled towards zero.
    static constexpr int kReach = 15;

    /// Writes `in.size() * factor` values to `out` and returns that count, or 0 when `out` cannot take them or
    /// `factor` is below 1. The output lags by one value: `out[1 + j * factor]` falls on `in[j]`.
    int SincUpsample(std::span<const std::int16_t> in, std::span<double> out, int factor);

private:
    void BuildSincKernel(int factor);

    std::vector<double> m_pSincKernel;
};

} // namespace kiv
