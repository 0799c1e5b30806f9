#include "analysis/core/real_transform.h"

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

using Complex = std::complex<double>;
using Lanes = RealTransform::Lanes;
using LanePoint = RealTransform::LanePoint;
using Turns = RealTransform::Turns;

constexpr std::size_t kValuesPerPoint = 4;
/// The longest sub-transform whose stages run one block at a time: 32 KB of points that stay, with their twiddles, in
/// the first-level cache.
constexpr std::size_t kCachedPoints = 1024;

template <typename Number>
using Split = RealTransform::Split<Number>;

template <typename Number>
inline Split<Number> operator+(const Split<Number>& a, const Split<Number>& b)
{
    return {a.real + b.real, a.imag + b.imag};
}

template <typename Number>
inline Split<Number> operator-(const Split<Number>& a, const Split<Number>& b)
{
    return {a.real - b.real, a.imag - b.imag};
}

template <typename Number, typename Factor>
inline Split<Number> Times(const Split<Number>& a, const Split<Factor>& b)
{
    return {a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real};
}

template <typename Number>
inline Number Power(const Split<Number>& a)
{
    return a.real * a.real + a.imag * a.imag;
}

inline LanePoint TimesMinusI(const LanePoint& a)
{
    return {a.imag, -a.real};
}

inline LanePoint Turned(const LanePoint& a, Complex twiddle)
{
    return Times(a, Split<double>{twiddle.real(), twiddle.imag()});
}

/// The last radix-4 step, over four sub-transforms already turned by their twiddles. In bit-reversed order they hold
/// the samples whose index is 0, 2, 1 and 3 modulo 4.
inline void Butterfly(const LanePoint& first, const LanePoint& second, const LanePoint& third, const LanePoint& fourth,
                      LanePoint* out, std::size_t quarter)
{
    const LanePoint sum = first + second;
    const LanePoint difference = first - second;
    const LanePoint upperSum = third + fourth;
    const LanePoint upperDifference = TimesMinusI(third - fourth);
    out[0] = sum + upperSum;
    out[quarter] = difference + upperDifference;
    out[2 * quarter] = sum - upperSum;
    out[3 * quarter] = difference - upperDifference;
}

/// Joins four neighbouring transforms of `quarter` points each into one, in place.
void MergeQuarters(LanePoint* block, std::size_t quarter, const Turns* turns)
{
    for (std::size_t p = 0; p < quarter; ++p)
    {
        LanePoint* const at = block + p;
        Butterfly(at[0], Turned(at[quarter], turns[p].twice), Turned(at[2 * quarter], turns[p].once),
                  Turned(at[3 * quarter], turns[p].thrice), at, quarter);
    }
}

/// The squared magnitudes of the real values' bins k and N/2 - k, from bin k of their pairs' transform, bin N/2 - k
/// and exp(-2 pi i k / N). The spectra of the pairs' real and imaginary parts are both conjugate-symmetric, which tells
/// them apart.
template <typename Number>
inline std::pair<Number, Number> SplitPowers(const Split<Number>& direct, const Split<Number>& mirror,
                                             const Split<Number>& twiddle)
{
    const Split<Number> ofReal{(direct.real + mirror.real) * 0.5, (direct.imag - mirror.imag) * 0.5};
    const Split<Number> ofImag{(direct.real - mirror.real) * 0.5, (direct.imag + mirror.imag) * 0.5};
    const Split<Number> turned = Times(Split<Number>{ofImag.imag, -ofImag.real}, twiddle);
    return {Power(ofReal + turned), Power(ofReal - turned)};
}

/// The real bins k, 2M - k, M - k and M + k, with M the points of a lane, from the lanes' bins k and M - k and the
/// twiddles of k. exp(-i pi (M - k) / M) is -conj(exp(-i pi k / M)), and exp(-i pi (M - k) / 2M) is
/// -i conj(exp(-i pi k / 2M)).
template <typename Number>
inline std::array<Number, 4> Unfold(const Split<Number>& lowEven, const Split<Number>& lowOdd,
                                    const Split<Number>& highEven, const Split<Number>& highOdd,
                                    const Split<Number>& join, const Split<Number>& split)
{
    // The pairs' transform at k, M + k, M - k and 2M - k.
    const Split<Number> lowTurned = Times(lowOdd, join);
    const Split<Number> highTurned = Times(highOdd, Split<Number>{-join.real, join.imag});
    const auto [atK, atTwiceMMinusK] = SplitPowers(lowEven + lowTurned, highEven - highTurned, split);
    const auto [atMMinusK, atMPlusK] =
        SplitPowers(highEven + highTurned, lowEven - lowTurned, Split<Number>{-split.imag, -split.real});
    return {atK, atTwiceMMinusK, atMMinusK, atMPlusK};
}

/// Both square roots in one instruction where the processor has one.
inline Lanes Roots(Lanes squares)
{
#if defined(__SSE2__)
    return __builtin_ia32_sqrtpd(squares);
#else
    return Lanes{std::sqrt(squares[0]), std::sqrt(squares[1])};
#endif
}

/// One callable of several lambdas, chosen by their parameters.
template <typename... Lambdas>
struct Overload : Lambdas...
{
    using Lambdas::operator()...;
};

inline Split<double> EvenLane(const LanePoint& point)
{
    return {point.real[0], point.imag[0]};
}

inline Split<double> OddLane(const LanePoint& point)
{
    return {point.real[1], point.imag[1]};
}

/// The even or the odd lane of two points, as the lanes of one Split.
inline Split<Lanes> LanesOf(const LanePoint& first, const LanePoint& second, int lane)
{
    return {Lanes{first.real[lane], second.real[lane]}, Lanes{first.imag[lane], second.imag[lane]}};
}

} // namespace

RealTransform::RealTransform(std::size_t capacity)
    : m_data(capacity / kValuesPerPoint), m_loadOrder(m_data.size() / 2 + 1), m_stageTurns(m_data.size()),
      m_unfoldTurns(m_data.size() / 4 + 1)
{
}

void RealTransform::SetSize(std::size_t size)
{
    m_points = size / kValuesPerPoint;
    const bool wholeRadix4 = std::countr_zero(m_points) % 2 == 0;
    m_firstRadix = std::clamp<std::size_t>(m_points, 1, wholeRadix4 ? 4 : 2);
    BuildLoadOrder();
    BuildTwiddles();
}

void RealTransform::Run(std::span<const double> values, std::span<const double> weights, std::span<double> powers)
{
    Transform(values, weights);
    ReadBins(Overload{[powers](std::size_t bin, double power) { powers[bin] = power; },
                      [powers](std::size_t bin, Lanes pair, std::ptrdiff_t step) {
                          powers[bin] = pair[0];
                          powers[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(bin) + step)] = pair[1];
                      }});
}

void RealTransform::RunMagnitudes(std::span<const double> values, std::span<const double> weights, double factor,
                                  std::span<double> out)
{
    Transform(values, weights);
    // Each magnitude lands in two neighbours, which is how the spectrum's users read it.
    ReadBins(Overload{
        [out, factor](std::size_t bin, double power) { out[2 * bin] = out[2 * bin + 1] = std::sqrt(power) * factor; },
        [out, factor](std::size_t bin, Lanes pair, std::ptrdiff_t step) {
            const Lanes magnitudes = Roots(pair) * factor;
            double* first = &out[2 * bin];
            first[0] = first[1] = magnitudes[0];
            first[2 * step] = first[2 * step + 1] = magnitudes[1];
        }});
}

void RealTransform::Transform(std::span<const double> values, std::span<const double> weights)
{
    Load(values, weights);
    const std::size_t cached = std::min(m_points, kCachedPoints);
    RunStages(RunStages(m_firstRadix, cached), m_points);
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
    for (std::size_t k = 0; k <= m_points / 2; ++k)
    {
        UnfoldTurns& turns = m_unfoldTurns[k / 2];
        const Complex join = turn(k, 2 * m_points);
        const Complex split = turn(k, 4 * m_points);
        turns.joinReal[k % 2] = join.real();
        turns.joinImag[k % 2] = join.imag();
        turns.splitReal[k % 2] = split.real();
        turns.splitImag[k % 2] = split.imag();
    }
}

/// Weighs the values, puts them into bit-reversed order and builds the first sub-transforms on the way.
void RealTransform::Load(std::span<const double> values, std::span<const double> weights)
{
    const auto pointAt = [values, weights](std::size_t point) -> LanePoint {
        const double* v = &values[point * kValuesPerPoint];
        const double* w = &weights[point * kValuesPerPoint];
        return {.real = Lanes{v[0] * w[0], v[2] * w[2]}, .imag = Lanes{v[1] * w[1], v[3] * w[3]}};
    };
    const std::size_t groups = m_points / m_firstRadix;
    switch (m_firstRadix)
    {
    case 1:
        m_data[0] = pointAt(0);
        break;
    case 2:
        for (std::size_t group = 0; group < groups; ++group)
        {
            const LanePoint lower = pointAt(group);
            const LanePoint upper = pointAt(groups + group);
            LanePoint* block = &m_data[m_loadOrder[group]];
            block[0] = lower + upper;
            block[1] = lower - upper;
        }
        break;
    default:
        for (std::size_t group = 0; group < groups; ++group)
        {
            Butterfly(pointAt(group), pointAt(2 * groups + group), pointAt(groups + group), pointAt(3 * groups + group),
                      &m_data[m_loadOrder[group]], 1);
        }
        break;
    }
}

/// Runs the stages from `quarter` on whose transforms fit in `length` points, finishing each block of that length
/// before the next. Returns the quarter of the first stage left.
std::size_t RealTransform::RunStages(std::size_t quarter, std::size_t length)
{
    std::size_t next = quarter;
    for (std::size_t block = 0; block < m_points; block += length)
    {
        // The stages of quarter q start at entry (q - first radix) / 3 of the twiddles.
        for (next = quarter; 4 * next <= length; next *= 4)
        {
            const Turns* turns = &m_stageTurns[(next - m_firstRadix) / 3];
            for (std::size_t start = block; start < block + length; start += 4 * next)
            {
                MergeQuarters(&m_data[start], next, turns);
            }
        }
    }
    return next;
}

/// Joins the lanes with the last radix-2 step, which gives the pairs' transform Z, and splits that into the real
/// values' bins. Bins k and M - k of the lanes, with M their points, give Z at k, M - k, M + k and 2M - k, and from
/// those the real bins k, 2M - k, M - k and M + k.
template <typename Store>
void RealTransform::ReadBins(Store store) const
{
    const std::size_t points = m_points;
    const auto twiddles = [this](std::size_t k) {
        const UnfoldTurns& turns = m_unfoldTurns[k / 2];
        return std::pair(Split<double>{turns.joinReal[k % 2], turns.joinImag[k % 2]},
                         Split<double>{turns.splitReal[k % 2], turns.splitImag[k % 2]});
    };

    // Bin 0 of the lanes is its own partner, and stands for the real bins 0 and M.
    const Split<double> evenZero = EvenLane(m_data[0]);
    const Split<double> oddZero = OddLane(m_data[0]);
    store(0, SplitPowers(evenZero + oddZero, evenZero + oddZero, {1, 0}).first);
    store(points, SplitPowers(evenZero - oddZero, evenZero - oddZero, {0, -1}).first);
    if (points < 2)
    {
        return;
    }

    const auto unfoldOne = [&](std::size_t k) {
        const auto [join, split] = twiddles(k);
        const LanePoint& low = m_data[k];
        const LanePoint& high = m_data[points - k];
        const auto bins = Unfold(EvenLane(low), OddLane(low), EvenLane(high), OddLane(high), join, split);
        store(k, bins[0]);
        store(2 * points - k, bins[1]);
        store(points - k, bins[2]);
        store(points + k, bins[3]);
    };
    std::size_t k = 1;
    for (; k < points / 2 && k % 2 == 1; ++k)
    {
        unfoldOne(k);
    }
    // Two at a time from an even k on: bins k and k + 1 with their partners M - k and M - k - 1.
    for (; k + 1 < points / 2; k += 2)
    {
        const UnfoldTurns& turns = m_unfoldTurns[k / 2];
        const LanePoint& low = m_data[k];
        const LanePoint& nextLow = m_data[k + 1];
        const LanePoint& high = m_data[points - k];
        const LanePoint& nextHigh = m_data[points - k - 1];
        const auto bins = Unfold(LanesOf(low, nextLow, 0), LanesOf(low, nextLow, 1), LanesOf(high, nextHigh, 0),
                                 LanesOf(high, nextHigh, 1), Split<Lanes>{turns.joinReal, turns.joinImag},
                                 Split<Lanes>{turns.splitReal, turns.splitImag});
        store(k, bins[0], 1);
        store(2 * points - k, bins[1], -1);
        store(points - k, bins[2], -1);
        store(points + k, bins[3], 1);
    }
    for (; k < points / 2; ++k)
    {
        unfoldOne(k);
    }

    // The middle bin of the lanes is its own partner too.
    const std::size_t middle = points / 2;
    const auto [join, split] = twiddles(middle);
    const Split<double> odd = Times(OddLane(m_data[middle]), join);
    const Split<double> even = EvenLane(m_data[middle]);
    const auto [atMiddle, beyondMiddle] = SplitPowers(even + odd, even - odd, split);
    store(middle, atMiddle);
    store(points + middle, beyondMiddle);
}

} // namespace kiv
