// The discrete Fourier transform of real values whose number is a power of two.
#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace kiv
{

/// N real values are transformed as N/2 complex pairs. The even and the odd pairs go through the radix-2 stages side by
/// side, in the two lanes of the processor's vector registers; lanes and pairs are taken apart as the bins are read.
class RealTransform
{
public:
    static constexpr std::size_t kLeastSize = 4;

    /// One value of each lane.
    struct Lanes
    {
        double even;
        double odd;
    };

    struct LanePoint
    {
        Lanes real;
        Lanes imag;
    };

    /// Allocates all that transforms of up to `capacity` values need.
    explicit RealTransform(std::size_t capacity);

    /// Builds the tables for a power of two up to the capacity. Run needs at least kLeastSize.
    void SetSize(std::size_t size);

    /// Transforms the values, each multiplied by its weight, and writes the squared magnitudes of the lower half of the
    /// bins to `powers`.
    void Run(std::span<const double> values, std::span<const double> weights, std::span<double> powers);

private:
    void BuildBitReverse();
    void BuildTwiddles();
    void Load(std::span<const double> values, std::span<const double> weights);
    void RunStages();
    void ReadBins(std::span<double> powers) const;

    std::size_t m_points = 0; ///< Of each lane: a quarter of the size.
    std::vector<LanePoint> m_data;
    std::vector<std::size_t> m_bitReverse;
    std::vector<std::complex<double>> m_twiddles; ///< Entry h + p is exp(-i pi p / h), for each power of two h.
};

} // namespace kiv
