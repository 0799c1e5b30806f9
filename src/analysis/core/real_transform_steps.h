// The steps of the real transform that its two-lane and its four-lane form share. They are templates of the point
// type in an unnamed namespace, so that each file that includes this compiles its own copy for the instructions it is
// built for: the four-lane file's copy may use AVX2, and must never be the one that the two-lane code calls.
#pragma once

#include "analysis/core/real_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstring>
#include <utility>

namespace kiv
{
namespace
{

using Complex = std::complex<double>;
using Lanes = RealTransform::Lanes;
using LanePoint = RealTransform::LanePoint;
using Turns = RealTransform::Turns;
using UnfoldTurns = RealTransform::UnfoldTurns;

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

template <typename Point>
inline Point TimesMinusI(const Point& a)
{
    return {a.imag, -a.real};
}

template <typename Point>
inline Point Turned(const Point& a, Complex twiddle)
{
    return Times(a, Split<double>{twiddle.real(), twiddle.imag()});
}

/// The last radix-4 step, over four sub-transforms already turned by their twiddles. In bit-reversed order they hold
/// the samples whose index is 0, 2, 1 and 3 modulo 4.
template <typename Point>
inline void Butterfly(const Point& first, const Point& second, const Point& third, const Point& fourth, Point* out,
                      std::size_t quarter)
{
    const Point sum = first + second;
    const Point difference = first - second;
    const Point upperSum = third + fourth;
    const Point upperDifference = TimesMinusI(third - fourth);
    out[0] = sum + upperSum;
    out[quarter] = difference + upperDifference;
    out[2 * quarter] = sum - upperSum;
    out[3 * quarter] = difference - upperDifference;
}

/// Joins four neighbouring transforms of `quarter` points each into one, in place.
template <typename Point>
void MergeQuarters(Point* block, std::size_t quarter, const Turns* turns)
{
    for (std::size_t p = 0; p < quarter; ++p)
    {
        Point* const at = block + p;
        Butterfly(at[0], Turned(at[quarter], turns[p].twice), Turned(at[2 * quarter], turns[p].once),
                  Turned(at[3 * quarter], turns[p].thrice), at, quarter);
    }
}

/// Weighs the values, puts them into bit-reversed order and builds the first sub-transforms of `firstRadix` points on
/// the way. `pointAt(i)` is the weighed point i; `loadOrder` holds where each group's sub-transform goes.
template <typename Point, typename PointAt>
void LoadPoints(Point* data, const std::size_t* loadOrder, std::size_t points, std::size_t firstRadix, PointAt pointAt)
{
    const std::size_t groups = points / firstRadix;
    switch (firstRadix)
    {
    case 1:
        data[0] = pointAt(0);
        break;
    case 2:
        for (std::size_t group = 0; group < groups; ++group)
        {
            const Point lower = pointAt(group);
            const Point upper = pointAt(groups + group);
            Point* block = &data[loadOrder[group]];
            block[0] = lower + upper;
            block[1] = lower - upper;
        }
        break;
    default:
        for (std::size_t group = 0; group < groups; ++group)
        {
            Butterfly(pointAt(group), pointAt(2 * groups + group), pointAt(groups + group), pointAt(3 * groups + group),
                      &data[loadOrder[group]], 1);
        }
        break;
    }
}

/// Runs the stages from `quarter` on whose transforms fit in `length` of the `points`, finishing each block of that
/// length before the next. `stageTurns` holds, for each stage of quarter q from the least, q entries. Returns the
/// quarter of the first stage left.
template <typename Point>
std::size_t RunStages(Point* data, std::size_t points, std::size_t firstRadix, const Turns* stageTurns,
                      std::size_t quarter, std::size_t length)
{
    std::size_t next = quarter;
    for (std::size_t block = 0; block < points; block += length)
    {
        // The stages of quarter q start at entry (q - first radix) / 3 of the twiddles.
        for (next = quarter; 4 * next <= length; next *= 4)
        {
            const Turns* turns = &stageTurns[(next - firstRadix) / 3];
            for (std::size_t start = block; start < block + length; start += 4 * next)
            {
                MergeQuarters(&data[start], next, turns);
            }
        }
    }
    return next;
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

/// All square roots in one instruction where the processor has one. Four lanes come only where it has AVX.
template <typename Group>
inline Group Roots(Group squares)
{
    if constexpr (sizeof(Group) == sizeof(Lanes))
    {
#if defined(__SSE2__)
        return __builtin_ia32_sqrtpd(squares);
#else
        return Lanes{std::sqrt(squares[0]), std::sqrt(squares[1])};
#endif
    }
    else
    {
        return __builtin_ia32_sqrtpd256(squares);
    }
}

/// One callable of several lambdas, chosen by their parameters.
template <typename... Lambdas>
struct Overload : Lambdas...
{
    using Lambdas::operator()...;
};
template <typename... Lambdas>
Overload(Lambdas...) -> Overload<Lambdas...>;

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

/// The lanes' bins as the stages left them.
class TwoLanes
{
public:
    using Register = Lanes;

    TwoLanes(const LanePoint* data, std::size_t points, const UnfoldTurns* unfoldTurns)
        : m_data(data), m_points(points), m_unfoldTurns(unfoldTurns)
    {
    }

    [[nodiscard]] LanePoint At(std::size_t k) const { return m_data[k]; }

    [[nodiscard]] std::array<Split<Lanes>, 4> Group(std::size_t k) const
    {
        const LanePoint& low = m_data[k];
        const LanePoint& nextLow = m_data[k + 1];
        const LanePoint& high = m_data[m_points - k];
        const LanePoint& nextHigh = m_data[m_points - k - 1];
        return {LanesOf(low, nextLow, 0), LanesOf(low, nextLow, 1), LanesOf(high, nextHigh, 0),
                LanesOf(high, nextHigh, 1)};
    }

    [[nodiscard]] std::pair<Split<Lanes>, Split<Lanes>> Turns(std::size_t k) const
    {
        const UnfoldTurns& turns = m_unfoldTurns[k / 2];
        return {{turns.joinReal, turns.joinImag}, {turns.splitReal, turns.splitImag}};
    }

private:
    const LanePoint* m_data;
    std::size_t m_points;
    const UnfoldTurns* m_unfoldTurns;
};

/// What Run stores: the squared magnitudes of the lower half of the bins.
inline auto StorePowers(std::span<double> powers)
{
    return Overload{[powers](std::size_t bin, double power) { powers[bin] = power; },
                    [powers](std::size_t bin, auto group, std::ptrdiff_t step) {
                        if constexpr (sizeof(group) == sizeof(Lanes))
                        {
                            powers[bin] = group[0];
                            powers[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(bin) + step)] = group[1];
                        }
                        else
                        {
                            const auto ordered = step > 0 ? group : __builtin_shufflevector(group, group, 3, 2, 1, 0);
                            std::memcpy(&powers[step > 0 ? bin : bin - 3], &ordered, sizeof(ordered));
                        }
                    }};
}

/// What RunMagnitudes stores: each magnitude times `factor` in two neighbours, which is how the spectrum's users read
/// it.
inline auto StoreMagnitudes(std::span<double> out, double factor)
{
    return Overload{
        [out, factor](std::size_t bin, double power) { out[2 * bin] = out[2 * bin + 1] = std::sqrt(power) * factor; },
        [out, factor](std::size_t bin, auto group, std::ptrdiff_t step) {
            const auto magnitudes = Roots(group) * factor;
            if constexpr (sizeof(group) == sizeof(Lanes))
            {
                double* first = &out[2 * bin];
                first[0] = first[1] = magnitudes[0];
                first[2 * step] = first[2 * step + 1] = magnitudes[1];
            }
            else if (step > 0)
            {
                const auto lower = __builtin_shufflevector(magnitudes, magnitudes, 0, 0, 1, 1);
                const auto upper = __builtin_shufflevector(magnitudes, magnitudes, 2, 2, 3, 3);
                std::memcpy(&out[2 * bin], &lower, sizeof(lower));
                std::memcpy(&out[2 * bin + 4], &upper, sizeof(upper));
            }
            else
            {
                const auto lower = __builtin_shufflevector(magnitudes, magnitudes, 3, 3, 2, 2);
                const auto upper = __builtin_shufflevector(magnitudes, magnitudes, 1, 1, 0, 0);
                std::memcpy(&out[2 * bin - 6], &lower, sizeof(lower));
                std::memcpy(&out[2 * bin - 2], &upper, sizeof(upper));
            }
        }};
}

/// Joins the lanes with the last radix-2 step, which gives the pairs' transform Z, and splits that into the real
/// values' bins. Bins k and M - k of the lanes, with M = `points` their number, give Z at k, M - k, M + k and 2M - k,
/// and from those the real bins k, 2M - k, M - k and M + k. `unfoldTurns` holds the twiddles of the bins up to M / 2.
/// `source.At(k)` is bin k of the two lanes. `source.Group(k)`, for a k divisible by the width W of Source::Register
/// (Lanes or four lanes), is their bins k to k + W - 1 and their partners M - k down to M - k - W + 1, as {low even,
/// low odd, high even, high odd} with one bin in each lane; `source.Turns(k)` the twiddles of those bins, to join and
/// to split. `store(bin, power)` takes one bin, `store(bin, powers, step)` W: from bin on, in steps of 1 or -1.
template <typename Source, typename Store>
[[gnu::flatten]] void ReadBins(std::size_t points, const UnfoldTurns* unfoldTurns, const Source& source, Store store)
{
    const auto twiddles = [unfoldTurns](std::size_t k) {
        const UnfoldTurns& turns = unfoldTurns[k / 2];
        return std::pair(Split<double>{turns.joinReal[k % 2], turns.joinImag[k % 2]},
                         Split<double>{turns.splitReal[k % 2], turns.splitImag[k % 2]});
    };

    // Bin 0 of the lanes is its own partner, and stands for the real bins 0 and M.
    const LanePoint zero = source.At(0);
    const Split<double> evenZero = EvenLane(zero);
    const Split<double> oddZero = OddLane(zero);
    store(0, SplitPowers(evenZero + oddZero, evenZero + oddZero, {1, 0}).first);
    store(points, SplitPowers(evenZero - oddZero, evenZero - oddZero, {0, -1}).first);
    if (points < 2)
    {
        return;
    }

    const auto unfoldOne = [&](std::size_t k) {
        const auto [join, split] = twiddles(k);
        const LanePoint low = source.At(k);
        const LanePoint high = source.At(points - k);
        const auto bins = Unfold(EvenLane(low), OddLane(low), EvenLane(high), OddLane(high), join, split);
        store(k, bins[0]);
        store(2 * points - k, bins[1]);
        store(points - k, bins[2]);
        store(points + k, bins[3]);
    };
    using Register = typename Source::Register;
    constexpr std::size_t kWidth = sizeof(Register) / sizeof(double);
    std::size_t k = 1;
    for (; k < points / 2 && k % kWidth != 0; ++k)
    {
        unfoldOne(k);
    }
    // A group at a time: bins k to k + W - 1 with their partners M - k to M - k - W + 1.
    for (; k + kWidth - 1 < points / 2; k += kWidth)
    {
        const std::array<Split<Register>, 4> lanes = source.Group(k);
        const auto [join, split] = source.Turns(k);
        const auto bins = Unfold(lanes[0], lanes[1], lanes[2], lanes[3], join, split);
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
    const LanePoint atMiddle = source.At(middle);
    const Split<double> odd = Times(OddLane(atMiddle), join);
    const Split<double> even = EvenLane(atMiddle);
    const auto [middleBin, beyondMiddle] = SplitPowers(even + odd, even - odd, split);
    store(middle, middleBin);
    store(points + middle, beyondMiddle);
}

} // namespace
} // namespace kiv
