#include "analysis/core/real_transform.h"

#include "analysis/core/real_transform_steps.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

namespace kiv
{
namespace
{

constexpr std::size_t kValuesPerPoint = 4;
/// The longest sub-transform whose stages run one block at a time: 32 KB of points that stay, with their twiddles, in
/// the first-level cache.
constexpr std::size_t kCachedPoints = 1024;

} // namespace

RealTransform::RealTransform(std::size_t capacity)
    : m_data(capacity / kValuesPerPoint), m_loadOrder(m_data.size() / 2 + 1), m_stageTurns(m_data.size()),
      m_unfoldTurns(m_data.size() / 4 + 1)
{
    if (HasWideLanes())
    {
        m_wideData.resize(m_data.size() / 2);
        // The bins 0 to M - 1 and 1 to M of the four lanes' M points, and room to start on a whole register.
        m_wideStride = (m_wideData.size() + 4) / 4 * 4;
        m_wideBins.resize(8 * m_wideStride + 3);
    }
}

bool RealTransform::HasWideLanes()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return has;
#else
    return false;
#endif
}

void RealTransform::SetSize(std::size_t size)
{
    m_wide = m_wideAllowed && !m_wideData.empty() && size >= kLeastWideSize;
    m_binPoints = size / kValuesPerPoint;
    m_points = m_wide ? m_binPoints / 2 : m_binPoints;
    const bool wholeRadix4 = std::countr_zero(m_points) % 2 == 0;
    m_firstRadix = std::clamp<std::size_t>(m_points, 1, wholeRadix4 ? 4 : 2);
    BuildLoadOrder();
    BuildTwiddles();
}

void RealTransform::Run(std::span<const double> values, std::span<const double> weights, std::span<double> powers)
{
    if (m_wide)
    {
        RunWide(values, weights, powers);
        return;
    }
    Transform(values, weights);
    ReadBins(m_binPoints, m_unfoldTurns.data(), TwoLanes(m_data.data(), m_binPoints, m_unfoldTurns.data()),
             StorePowers(powers));
}

void RealTransform::RunMagnitudes(std::span<const double> values, std::span<const double> weights, double factor,
                                  std::span<double> out)
{
    if (m_wide)
    {
        RunMagnitudesWide(values, weights, factor, out);
        return;
    }
    Transform(values, weights);
    ReadBins(m_binPoints, m_unfoldTurns.data(), TwoLanes(m_data.data(), m_binPoints, m_unfoldTurns.data()),
             StoreMagnitudes(out, factor));
}

void RealTransform::Transform(std::span<const double> values, std::span<const double> weights)
{
    LanePoint* const data = m_data.data();
    LoadPoints(data, m_loadOrder.data(), m_points, m_firstRadix, [values, weights](std::size_t point) -> LanePoint {
        const double* v = &values[point * kValuesPerPoint];
        const double* w = &weights[point * kValuesPerPoint];
        return {.real = Lanes{v[0] * w[0], v[2] * w[2]}, .imag = Lanes{v[1] * w[1], v[3] * w[3]}};
    });
    const std::size_t cached = std::min(m_points, kCachedPoints);
    const Turns* const turns = m_stageTurns.data();
    RunStages(data, m_points, m_firstRadix, turns, RunStages(data, m_points, m_firstRadix, turns, m_firstRadix, cached),
              m_points);
}

/// The bit-reversed index of each group's first point.
void RealTransform::BuildLoadOrder()
{
    m_loadOrder[0] = 0;
    for (std::size_t i = 1; i < m_points / m_firstRadix; ++i)
    {
        m_loadOrder[i] = m_loadOrder[i / 2] / 2 + (i % 2) * (m_points / 2);
    }
}

void RealTransform::BuildTwiddles()
{
    const auto turn = [](std::size_t p, std::size_t period) {
        return std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(p) / static_cast<double>(period));
    };
    std::size_t entry = 0;
    for (std::size_t quarter = m_firstRadix; quarter < m_points; quarter *= 4)
    {
        for (std::size_t p = 0; p < quarter; ++p)
        {
            m_stageTurns[entry++] = {turn(p, 4 * quarter), turn(2 * p, 4 * quarter), turn(3 * p, 4 * quarter)};
        }
    }
    for (std::size_t k = 0; k <= m_binPoints / 2; ++k)
    {
        UnfoldTurns& turns = m_unfoldTurns[k / 2];
        const Complex join = turn(k, 2 * m_binPoints);
        const Complex split = turn(k, 4 * m_binPoints);
        turns.joinReal[k % 2] = join.real();
        turns.joinImag[k % 2] = join.imag();
        turns.splitReal[k % 2] = split.real();
        turns.splitImag[k % 2] = split.imag();
    }
}

} // namespace kiv
