// The discrete Fourier transform of real values whose number is a power of two.
#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace kiv
{

/// N real values are transformed as N/2 complex pairs. The even and the odd pairs go through the radix-4 stages side by
/// side, in the two lanes of the processor's vector registers; lanes and pairs are taken apart as the bins are read.
/// The stages that fit in the first-level cache are run one block at a time, so that only the last few pass over all
/// the points.
class RealTransform
{
public:
    static constexpr std::size_t kLeastSize = 4;

    /// Allocates all that transforms of up to `capacity` values need.
    explicit RealTransform(std::size_t capacity);

    /// Builds the tables for a power of two up to the capacity. Run needs at least kLeastSize.
    void SetSize(std::size_t size);

    /// Transforms the values, each multiplied by its weight, and writes the squared magnitudes of the lower half of the
    /// bins to `powers`.
    void Run(std::span<const double> values, std::span<const double> weights, std::span<double> powers);
    /// The same, but writes each bin's magnitude times `factor` twice, to `out[2k]` and `out[2k + 1]`: as many values
    /// as were transformed.
    void RunMagnitudes(std::span<const double> values, std::span<const double> weights, double factor,
                       std::span<double> out);

    /// Two numbers in one vector register: in the stages, the even pair's and the odd pair's value; as the bins are
    /// read, two neighbouring bins.
    using Lanes = double __attribute__((vector_size(2 * sizeof(double))));

    /// A complex number with its real and imaginary parts apart: one number, or of Lanes one in each lane.
    template <typename Number>
    struct Split
    {
        Number real;
        Number imag;
    };

    using LanePoint = Split<Lanes>;

    /// The twiddles of one radix-4 butterfly: exp(-i pi p / 2q) to the first, second and third power.
    struct Turns
    {
        std::complex<double> once;
        std::complex<double> twice;
        std::complex<double> thrice;
    };

private:
    struct UnfoldTurns
    {
        Lanes joinReal;
        Lanes joinImag;
        Lanes splitReal;
        Lanes splitImag;
    };

    void BuildLoadOrder();
    void BuildTwiddles();
    void Load(std::span<const double> values, std::span<const double> weights);
    std::size_t RunStages(std::size_t quarter, std::size_t length);
    void Transform(std::span<const double> values, std::span<const double> weights);
    /// `store(bin, power)` takes one bin, `store(bin, powers, step)` two Lanes: bin and bin + step, with step 1 or -1.
    template <typename Store>
    void ReadBins(Store store) const;

    std::size_t m_points = 0; ///< Of each lane: a quarter of the size.
    /// The sub-transforms that Load builds: of 4 points, or of 2 when the number of radix-4 stages is not whole.
    std::size_t m_firstRadix = 1;
    std::vector<LanePoint> m_data;
    std::vector<std::size_t> m_loadOrder; ///< Where Load puts the sub-transform of each group of input points.
    std::vector<Turns> m_stageTurns;      ///< For each stage of quarter q, from the least: q entries.
    /// For bins k and k + 1 of the lanes, up to half the points: exp(-i pi k / points) to join the lanes and
    /// exp(-i pi k / 2 points) to split the pairs.
    std::vector<UnfoldTurns> m_unfoldTurns;
};

} // namespace kiv
