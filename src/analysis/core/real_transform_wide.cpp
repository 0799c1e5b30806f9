// The four-lane form of the real transform, built for processors with AVX2 and FMA; RealTransform calls it only where
// HasWideLanes() says the processor has them.
#include "analysis/core/real_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)

// From here on everything is compiled for AVX2 and FMA, the shared steps included. They are all in an unnamed
// namespace or members of RealTransform that only its dispatch calls, so none of them stands in for code that has to
// run everywhere. The library's templates are defined above, so what this file instantiates of them is built for
// every processor, as the copies in other files are.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC target("avx2,fma")
#endif

#include "analysis/core/real_transform_steps.h"

namespace kiv
{
namespace
{

using Wide = RealTransform::WideLanes;
using WidePoint = RealTransform::WidePoint;

constexpr std::size_t kValuesPerPoint = 8;
/// As in the two lanes: 32 KB of points whose stages run one block at a time.
constexpr std::size_t kCachedPoints = 512;

inline Wide LoadWide(const double* from)
{
    Wide to;
    std::memcpy(&to, from, sizeof(to));
    return to;
}

inline Lanes LowHalf(Wide lanes)
{
    return __builtin_shufflevector(lanes, lanes, 0, 1);
}

inline Lanes HighHalf(Wide lanes)
{
    return __builtin_shufflevector(lanes, lanes, 2, 3);
}

inline void StoreWide(double* to, Wide from)
{
    std::memcpy(to, &from, sizeof(from));
}

inline Wide Joined(Lanes lower, Lanes upper)
{
    return __builtin_shufflevector(lower, upper, 0, 1, 2, 3);
}

inline Wide Reversed(Wide lanes)
{
    return __builtin_shufflevector(lanes, lanes, 3, 2, 1, 0);
}

/// Where in `values` the first whole AVX register starts.
inline double* AlignedStart(std::vector<double>& values)
{
    const auto address = reinterpret_cast<std::uintptr_t>(values.data());
    return values.data() + (-address / sizeof(double)) % 4;
}

/// Rows into columns: lane j of row i into lane i of row j.
inline void Transpose(Wide& first, Wide& second, Wide& third, Wide& fourth)
{
    const Wide evens = __builtin_shufflevector(first, second, 0, 4, 2, 6);
    const Wide odds = __builtin_shufflevector(first, second, 1, 5, 3, 7);
    const Wide lateEvens = __builtin_shufflevector(third, fourth, 0, 4, 2, 6);
    const Wide lateOdds = __builtin_shufflevector(third, fourth, 1, 5, 3, 7);
    first = __builtin_shufflevector(evens, lateEvens, 0, 1, 4, 5);
    second = __builtin_shufflevector(odds, lateOdds, 0, 1, 4, 5);
    third = __builtin_shufflevector(evens, lateEvens, 2, 3, 6, 7);
    fourth = __builtin_shufflevector(odds, lateOdds, 2, 3, 6, 7);
}

/// The two lanes' bins, each part of each lane an array of its own, so that the bins are read four at a time with no
/// shuffling: the bins k below M, with M the four lanes' points, at k of the lower arrays, and the bins 2M - k from M
/// on at k of the upper ones, so that each bin's partner has its index.
class JoinedBins
{
public:
    using Register = Wide;

    JoinedBins(double* base, std::size_t stride, std::size_t points, const UnfoldTurns* unfoldTurns)
        : m_points(points), m_unfoldTurns(unfoldTurns)
    {
        for (double*& array : m_arrays)
        {
            array = base;
            base += stride;
        }
    }

    /// Joins each of the four lanes' bins k into the two lanes' bins k and k + M of a transform twice as long: lanes 0
    /// and 1 plus and minus exp(-i pi k / M) times lanes 2 and 3. That twiddle is the square of the one that joins the
    /// two lanes.
    void Join(const WidePoint* data) const
    {
        if (m_points < 4)
        {
            for (std::size_t k = 0; k < m_points; ++k)
            {
                const Split<double> join = Turn(k).first;
                const Split<double> twiddle = Times(join, join);
                const WidePoint& point = data[k];
                const LanePoint first{LowHalf(point.real), LowHalf(point.imag)};
                const LanePoint turned = Times(LanePoint{HighHalf(point.real), HighHalf(point.imag)}, twiddle);
                Put(k, first + turned, 0);
                Put(m_points - k, first - turned, kUpper);
            }
            return;
        }
        for (std::size_t k = 0; k < m_points; k += 4)
        {
            std::array<WidePoint, 4> lanes{data[k], data[k + 1], data[k + 2], data[k + 3]};
            Transpose(lanes[0].real, lanes[1].real, lanes[2].real, lanes[3].real);
            Transpose(lanes[0].imag, lanes[1].imag, lanes[2].imag, lanes[3].imag);
            const Split<Wide> join = Turns(k).first;
            const Split<Wide> twiddle = Times(join, join);
            const WidePoint evenTurned = Times(lanes[2], twiddle);
            const WidePoint oddTurned = Times(lanes[3], twiddle);
            PutGroup(k, lanes[0] + evenTurned, lanes[1] + oddTurned, 0);
            // The bins M + k to M + k + 3 are 2M - j for j from M - k down to M - k - 3.
            const WidePoint evenUpper = lanes[0] - evenTurned;
            const WidePoint oddUpper = lanes[1] - oddTurned;
            PutGroup(m_points - k - 3, {Reversed(evenUpper.real), Reversed(evenUpper.imag)},
                     {Reversed(oddUpper.real), Reversed(oddUpper.imag)}, kUpper);
        }
    }

    [[nodiscard]] LanePoint At(std::size_t k) const
    {
        const bool lower = k < m_points;
        const std::size_t at = lower ? k : 2 * m_points - k;
        const std::size_t first = lower ? 0 : kUpper;
        return {Lanes{m_arrays[first][at], m_arrays[first + 2][at]},
                Lanes{m_arrays[first + 1][at], m_arrays[first + 3][at]}};
    }

    [[nodiscard]] std::array<Split<Wide>, 4> Group(std::size_t k) const
    {
        return {Split<Wide>{LoadWide(m_arrays[0] + k), LoadWide(m_arrays[1] + k)},
                Split<Wide>{LoadWide(m_arrays[2] + k), LoadWide(m_arrays[3] + k)},
                Split<Wide>{LoadWide(m_arrays[4] + k), LoadWide(m_arrays[5] + k)},
                Split<Wide>{LoadWide(m_arrays[6] + k), LoadWide(m_arrays[7] + k)}};
    }

    [[nodiscard]] std::pair<Split<Wide>, Split<Wide>> Turns(std::size_t k) const
    {
        const UnfoldTurns& first = m_unfoldTurns[k / 2];
        const UnfoldTurns& second = m_unfoldTurns[k / 2 + 1];
        return {{Joined(first.joinReal, second.joinReal), Joined(first.joinImag, second.joinImag)},
                {Joined(first.splitReal, second.splitReal), Joined(first.splitImag, second.splitImag)}};
    }

private:
    /// The first of the upper arrays. Each half holds the even lane's real and imaginary parts, then the odd lane's.
    static constexpr std::size_t kUpper = 4;

    [[nodiscard]] std::pair<Split<double>, Split<double>> Turn(std::size_t k) const
    {
        const UnfoldTurns& turns = m_unfoldTurns[k / 2];
        return {{turns.joinReal[k % 2], turns.joinImag[k % 2]}, {turns.splitReal[k % 2], turns.splitImag[k % 2]}};
    }

    void Put(std::size_t at, const LanePoint& point, std::size_t first) const
    {
        m_arrays[first][at] = point.real[0];
        m_arrays[first + 1][at] = point.imag[0];
        m_arrays[first + 2][at] = point.real[1];
        m_arrays[first + 3][at] = point.imag[1];
    }

    void PutGroup(std::size_t at, const WidePoint& even, const WidePoint& odd, std::size_t first) const
    {
        StoreWide(m_arrays[first] + at, even.real);
        StoreWide(m_arrays[first + 1] + at, even.imag);
        StoreWide(m_arrays[first + 2] + at, odd.real);
        StoreWide(m_arrays[first + 3] + at, odd.imag);
    }

    std::array<double*, 8> m_arrays{};
    std::size_t m_points; ///< Of the four lanes.
    const UnfoldTurns* m_unfoldTurns;
};

} // namespace

void RealTransform::RunWide(std::span<const double> values, std::span<const double> weights, std::span<double> powers)
{
    TransformWide(values, weights);
    const JoinedBins bins(AlignedStart(m_wideBins), m_wideStride, m_points, m_unfoldTurns.data());
    bins.Join(m_wideData.data());
    ReadBins(m_binPoints, m_unfoldTurns.data(), bins, StorePowers(powers));
}

void RealTransform::RunMagnitudesWide(std::span<const double> values, std::span<const double> weights, double factor,
                                      std::span<double> out)
{
    TransformWide(values, weights);
    const JoinedBins bins(AlignedStart(m_wideBins), m_wideStride, m_points, m_unfoldTurns.data());
    bins.Join(m_wideData.data());
    ReadBins(m_binPoints, m_unfoldTurns.data(), bins, StoreMagnitudes(out, factor));
}

void RealTransform::TransformWide(std::span<const double> values, std::span<const double> weights)
{
    WidePoint* const data = m_wideData.data();
    LoadPoints(data, m_loadOrder.data(), m_points, m_firstRadix, [values, weights](std::size_t point) -> WidePoint {
        const std::size_t at = point * kValuesPerPoint;
        const Wide first = LoadWide(&values[at]) * LoadWide(&weights[at]);
        const Wide second = LoadWide(&values[at + 4]) * LoadWide(&weights[at + 4]);
        return {.real = __builtin_shufflevector(first, second, 0, 2, 4, 6),
                .imag = __builtin_shufflevector(first, second, 1, 3, 5, 7)};
    });
    const std::size_t cached = std::min(m_points, kCachedPoints);
    const Turns* const turns = m_stageTurns.data();
    RunStages(data, m_points, m_firstRadix, turns, RunStages(data, m_points, m_firstRadix, turns, m_firstRadix, cached),
              m_points);
}

} // namespace kiv

#if defined(__clang__)
#pragma clang attribute pop
#endif

#else

namespace kiv
{

void RealTransform::RunWide(std::span<const double>, std::span<const double>, std::span<double>) {}
void RealTransform::RunMagnitudesWide(std::span<const double>, std::span<const double>, double, std::span<double>) {}

} // namespace kiv

#endif
