// The four-lane form of the real transform, built for processors with AVX2 and FMA; RealTransform calls it only where
// HasWideLanes() says the processor has them.
#include "analysis/core/real_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)

// From here on everything is compiled for AVX2 and FMA, the shared steps included. They are all in an unnamed
// namespace or members of RealTransform that only its dispatch calls, so none of them stands in for code that has to
// run everywhere.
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

/// Joins the four lanes' bin k into the two lanes' bins k and k + M of a transform twice as long, with M the four
/// lanes' points: lanes 0 and 1 plus and minus exp(-i pi k / M) times lanes 2 and 3. That twiddle is the square of
/// the one that joins the two lanes.
inline void JoinLanes(const WidePoint& point, const Split<double>& join, LanePoint& lower, LanePoint& upper)
{
    const Split<double> twiddle = Times(join, join);
    const LanePoint first{LowHalf(point.real), LowHalf(point.imag)};
    const LanePoint turned = Times(LanePoint{HighHalf(point.real), HighHalf(point.imag)}, twiddle);
    lower = first + turned;
    upper = first - turned;
}

} // namespace

void RealTransform::RunWide(std::span<const double> values, std::span<const double> weights, std::span<double> powers)
{
    TransformWide(values, weights);
    ReadBins(m_binPoints, m_unfoldTurns.data(),
             TwoLanes(m_data.data(), m_binPoints), StorePowers(powers));
}

void RealTransform::RunMagnitudesWide(std::span<const double> values, std::span<const double> weights, double factor,
                                      std::span<double> out)
{
    TransformWide(values, weights);
    ReadBins(m_binPoints, m_unfoldTurns.data(),
             TwoLanes(m_data.data(), m_binPoints), StoreMagnitudes(out, factor));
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
    for (std::size_t k = 0; k < m_points; ++k)
    {
        const UnfoldTurns& unfold = m_unfoldTurns[k / 2];
        JoinLanes(data[k], Split<double>{unfold.joinReal[k % 2], unfold.joinImag[k % 2]}, m_data[k],
                  m_data[k + m_points]);
    }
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
void RealTransform::TransformWide(std::span<const double>, std::span<const double>) {}

} // namespace kiv

#endif
