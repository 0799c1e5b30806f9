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
/// Where the processor has AVX2 and FMA, the pairs go through the stages in four lanes instead, by their index modulo
/// 4, and a last pass joins those into the two, laid out for the bins to be read four at a time. The stages that fit in
/// the first-level cache are run one block at a time, so that only the last few pass over all the points.
class RealTransform
{
public:
    static constexpr std::size_t kLeastSize = 4;

    /// The least size that goes through four lanes.
    static constexpr std::size_t kLeastWideSize = 8;

    /// Allocates all that transforms of up to `capacity` values need.
    explicit RealTransform(std::size_t capacity);

    /// Whether this processor and its system run the four-lane form.
    [[nodiscard]] static bool HasWideLanes();
    /// Allows or forbids the four lanes from the next SetSize on; they are allowed at first, and taken where
    /// HasWideLanes() and the size is at least kLeastWideSize.
    void AllowWideLanes(bool allowed) { m_wideAllowed = allowed; }
    /// Whether the transforms of the present size run in four lanes.
    [[nodiscard]] bool UsesWideLanes() const { return m_wide; }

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

    /// A complex number with its real and imaginary parts apart: one number, or of Lanes one in each lane. Aligned by
    /// hand, since the compiler aligns a vector only as far as the instructions that it compiles for can use, and the
    /// four lanes are compiled for other instructions than the code that allocates them.
    template <typename Number>
    struct alignas(sizeof(Number)) Split
    {
        Number real;
        Number imag;
    };

    using LanePoint = Split<Lanes>;
    /// The four lanes of an AVX register: the pairs whose index is 0, 1, 2 and 3 modulo 4.
    using WideLanes = double __attribute__((vector_size(4 * sizeof(double))));
    using WidePoint = Split<WideLanes>;

    /// The twiddles of one radix-4 butterfly: exp(-i pi p / 2q) to the first, second and third power.
    struct Turns
    {
        std::complex<double> once;
        std::complex<double> twice;
        std::complex<double> thrice;
    };

    /// For bins k and k + 1 of the two lanes: exp(-i pi k / points) to join the lanes and exp(-i pi k / 2 points) to
    /// split the pairs.
    struct UnfoldTurns
    {
        Lanes joinReal;
        Lanes joinImag;
        Lanes splitReal;
        Lanes splitImag;
    };

private:
    void BuildLoadOrder();
    void BuildTwiddles();
    void Transform(std::span<const double> values, std::span<const double> weights);
    /// The four-lane forms of Run and RunMagnitudes.
    void RunWide(std::span<const double> values, std::span<const double> weights, std::span<double> powers);
    void RunMagnitudesWide(std::span<const double> values, std::span<const double> weights, double factor,
                           std::span<double> out);
    void TransformWide(std::span<const double> values, std::span<const double> weights);

    bool m_wideAllowed = true;
    bool m_wide = false;
    std::size_t m_binPoints = 0; ///< Of each of the two lanes that the bins are read from: a quarter of the size.
    std::size_t m_points = 0;    ///< Of each lane in the stages: m_binPoints, or half of it in four lanes.
    /// The sub-transforms that LoadPoints builds: of 4 points, or of 2 when the number of radix-4 stages is not whole.
    std::size_t m_firstRadix = 1;
    std::vector<LanePoint> m_data;
    std::vector<WidePoint> m_wideData; ///< Empty where the processor has no AVX2, as is m_wideBins.
    /// The two lanes' bins as the four lanes give them: eight arrays of m_wideStride, from the first whole register.
    std::vector<double> m_wideBins;
    std::size_t m_wideStride = 0;
    std::vector<std::size_t> m_loadOrder;   ///< Where LoadPoints puts the sub-transform of each group of input points.
    std::vector<Turns> m_stageTurns;        ///< For each stage of quarter q, from the least: q entries.
    std::vector<UnfoldTurns> m_unfoldTurns; ///< Up to half of m_binPoints.
};

} // namespace kiv
