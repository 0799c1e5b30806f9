#include "analysis/core/real_transform.h"

#include <numbers>

namespace kiv
{
namespace
{

using Complex = std::complex<double>;
using Lanes = RealTransform::Lanes;
using LanePoint = RealTransform::LanePoint;

constexpr std::size_t kValuesPerPoint = 4;

inline Lanes operator+(Lanes a, Lanes b)
{
    return {a.even + b.even, a.odd + b.odd};
}

inline Lanes operator-(Lanes a, Lanes b)
{
    return {a.even - b.even, a.odd - b.odd};
}

inline Lanes operator*(Lanes a, double factor)
{
    return {a.even * factor, a.odd * factor};
}

inline LanePoint operator+(const LanePoint& a, const LanePoint& b)
{
    return {a.real + b.real, a.imag + b.imag};
}

inline LanePoint operator-(const LanePoint& a, const LanePoint& b)
{
    return {a.real - b.real, a.imag - b.imag};
}

inline LanePoint Turned(const LanePoint& a, Complex twiddle)
{
    return {a.real * twiddle.real() - a.imag * twiddle.imag(), a.real * twiddle.imag() + a.imag * twiddle.real()};
}

/// Without the standard product's recovery from infinities, which would cost more than the product.
inline Complex Turned(Complex a, Complex twiddle)
{
    return {a.real() * twiddle.real() - a.imag() * twiddle.imag(),
            a.real() * twiddle.imag() + a.imag() * twiddle.real()};
}

inline double Power(Complex value)
{
    return value.real() * value.real() + value.imag() * value.imag();
}

/// Joins two neighbouring transforms of `half` points each into one, in place.
void MergeHalves(LanePoint* block, std::size_t half, const Complex* twiddles)
{
    for (std::size_t p = 0; p < half; ++p)
    {
        const LanePoint lower = block[p];
        const LanePoint upper = Turned(block[half + p], twiddles[p]);
        block[p] = lower + upper;
        block[half + p] = lower - upper;
    }
}

} // namespace

RealTransform::RealTransform(std::size_t capacity)
    : m_data(capacity / kValuesPerPoint), m_bitReverse(m_data.size()), m_twiddles(capacity)
{
}

void RealTransform::SetSize(std::size_t size)
{
    m_points = size / kValuesPerPoint;
    BuildBitReverse();
    BuildTwiddles();
}

void RealTransform::Run(std::span<const double> values, std::span<const double> weights, std::span<double> powers)
{
    Load(values, weights);
    RunStages();
    ReadBins(powers);
}

void RealTransform::BuildBitReverse()
{
    for (std::size_t i = 1; i < m_points; ++i)
    {
        m_bitReverse[i] = m_bitReverse[i / 2] / 2 + (i % 2) * (m_points / 2);
    }
}

void RealTransform::BuildTwiddles()
{
    for (std::size_t half = 1; half < m_points * kValuesPerPoint; half *= 2)
    {
        for (std::size_t p = 0; p < half; ++p)
        {
            m_twiddles[half + p] =
                std::polar(1.0, -std::numbers::pi * static_cast<double>(p) / static_cast<double>(half));
        }
    }
}

/// Puts the points into bit-reversed order and does the first stage on the way.
void RealTransform::Load(std::span<const double> values, std::span<const double> weights)
{
    const auto pointAt = [values, weights](std::size_t point) -> LanePoint {
        const double* v = &values[point * kValuesPerPoint];
        const double* w = &weights[point * kValuesPerPoint];
        return {.real = {v[0] * w[0], v[2] * w[2]}, .imag = {v[1] * w[1], v[3] * w[3]}};
    };
    const std::size_t half = m_points / 2;
    if (half == 0)
    {
        m_data[0] = pointAt(0);
    }
    for (std::size_t point = 0; point < half; ++point)
    {
        const LanePoint lower = pointAt(point);
        const LanePoint upper = pointAt(half + point);
        LanePoint* block = &m_data[m_bitReverse[point]];
        block[0] = lower + upper;
        block[1] = lower - upper;
    }
}

void RealTransform::RunStages()
{
    for (std::size_t half = 2; half < m_points; half *= 2)
    {
        for (std::size_t block = 0; block < m_points; block += 2 * half)
        {
            MergeHalves(&m_data[block], half, &m_twiddles[half]);
        }
    }
}

void RealTransform::ReadBins(std::span<double> powers) const
{
    const std::size_t pairs = 2 * m_points;
    // The last radix-2 stage, which joins the lanes: bin k of the pairs.
    const auto pairBin = [this](std::size_t k) {
        const LanePoint& point = m_data[k & (m_points - 1)];
        const Complex odd =
            Turned(Complex(point.real.odd, point.imag.odd), m_twiddles[m_points + (k & (m_points - 1))]);
        return Complex(point.real.even, point.imag.even) + ((k & m_points) == 0 ? odd : -odd);
    };

    // The spectra of the pairs' real and imaginary parts are both conjugate-symmetric, which tells them apart.
    for (std::size_t k = 0; k <= m_points; ++k)
    {
        const Complex direct = pairBin(k);
        const Complex mirrored = std::conj(pairBin(pairs - k));
        const Complex ofReal = (direct + mirrored) * 0.5;
        const Complex ofImag = (direct - mirrored) * 0.5;
        const Complex turned = Turned(Complex(ofImag.imag(), -ofImag.real()), m_twiddles[pairs + k]);
        powers[k] = Power(ofReal + turned);
        if (k > 0)
        {
            powers[pairs - k] = Power(ofReal - turned);
        }
    }
}

} // namespace kiv
