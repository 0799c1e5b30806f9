#include "analysis/core/fft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>

namespace kiv
{
namespace
{

using Complex = std::complex<double>;

constexpr double kMillivoltsPerVolt = 1000;
/// The RMS voltage of 1 mW in 50 ohms.
constexpr double kVoltsAtZeroDbm = 0.2236F;

/// Without the standard product's recovery from infinities, which would cost more than the product.
Complex Multiply(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

double Decibels(double squaredMillivolts, double referenceVolts)
{
    const double reference = referenceVolts * kMillivoltsPerVolt;
    return std::max(10 * std::log10(squaredMillivolts / (reference * reference)), MyFFT::kFloorDecibels);
}

double Scaled(FftType scale, double squaredMillivolts)
{
    switch (scale)
    {
    case FftType::DbV:
        return Decibels(squaredMillivolts, 1);
    case FftType::Dbm:
        return Decibels(squaredMillivolts, kVoltsAtZeroDbm);
    default:
        return std::sqrt(squaredMillivolts);
    }
}

} // namespace

MyFFT::MyFFT(int maxN)
    : m_input(static_cast<std::size_t>(maxN)), m_pairs(m_input.size() / 2), m_bitReverse(m_pairs.size()),
      m_twiddles(m_input.size()), m_window(m_input.size())
{
    SetSize(std::min(kInitialSize, maxN));
}

int MyFFT::FloorPow2(int n)
{
    return n > 0 ? static_cast<int>(std::bit_floor(static_cast<unsigned>(n))) : 0;
}

bool MyFFT::SetSize(int n)
{
    const int size = FloorPow2(n);
    if (size == 0 || size > Capacity())
    {
        return false;
    }
    if (size != Size())
    {
        m_size = static_cast<std::size_t>(size);
        BuildBitReverse();
        BuildTwiddles();
        BuildWindow();
    }
    return true;
}

bool MyFFT::SetWindow(int type)
{
    if (type < 0 || type >= kFftWindowCount)
    {
        return false;
    }
    if (m_windowType != static_cast<FftWindow>(type))
    {
        m_windowType = static_cast<FftWindow>(type);
        BuildWindow();
    }
    return true;
}

bool MyFFT::Compute(FftType scale, int window, std::span<double> out)
{
    if (!SetSize(static_cast<int>(out.size())))
    {
        return false;
    }
    if (!SetWindow(window))
    {
        SetWindow(static_cast<int>(FftWindow::Rectangular));
    }
    if (m_norm == 0)
    { // too short a record for this window to let anything through
        std::ranges::fill(out.first(m_size), Scaled(scale, 0));
        return true;
    }

    LoadWindowedPairs();
    TransformPairs();
    const double toAmplitude = 2 / (static_cast<double>(m_size) * m_norm);
    for (std::size_t bin = 0; bin < m_size / 2; ++bin)
    {
        out[2 * bin] = out[2 * bin + 1] = Scaled(scale, BinPower(bin) * toAmplitude * toAmplitude);
    }
    return true;
}

void MyFFT::BuildBitReverse()
{
    const std::size_t pairs = m_size / 2;
    for (std::size_t i = 1; i < pairs; ++i)
    {
        m_bitReverse[i] = m_bitReverse[i / 2] / 2 + (i % 2) * (pairs / 2);
    }
}

void MyFFT::BuildTwiddles()
{
    for (std::size_t half = 1; half < m_size; half *= 2)
    {
        for (std::size_t p = 0; p < half; ++p)
        {
            m_twiddles[half + p] =
                std::polar(1.0, -std::numbers::pi * static_cast<double>(p) / static_cast<double>(half));
        }
    }
}

void MyFFT::BuildWindow()
{
    m_norm = 0;
    if (m_windowType && m_size >= 2)
    {
        const std::span<double> weights = std::span(m_window).first(m_size);
        FillWindow(*m_windowType, weights);
        const double energy = std::inner_product(weights.begin(), weights.end(), weights.begin(), 0.0);
        m_norm = std::sqrt(energy / static_cast<double>(m_size));
    }
}

void MyFFT::LoadWindowedPairs()
{
    for (std::size_t i = 0; i < m_size / 2; ++i)
    {
        m_pairs[m_bitReverse[i]] = {m_input[2 * i] * m_window[2 * i], m_input[2 * i + 1] * m_window[2 * i + 1]};
    }
}

void MyFFT::TransformPairs()
{
    const std::size_t pairs = m_size / 2;
    for (std::size_t half = 1; half < pairs; half *= 2)
    {
        const Complex* twiddles = &m_twiddles[half];
        for (std::size_t block = 0; block < pairs; block += 2 * half)
        {
            Complex* lower = &m_pairs[block];
            Complex* upper = lower + half;
            for (std::size_t p = 0; p < half; ++p)
            {
                const Complex turned = Multiply(upper[p], twiddles[p]);
                upper[p] = lower[p] - turned;
                lower[p] += turned;
            }
        }
    }
}

double MyFFT::BinPower(std::size_t bin) const
{
    // The even samples went into the real parts and the odd ones into the imaginary parts. The spectrum of either is
    // conjugate-symmetric, which tells them apart.
    const std::size_t pairs = m_size / 2;
    const Complex direct = m_pairs[bin];
    const Complex mirrored = std::conj(m_pairs[bin == 0 ? 0 : pairs - bin]);
    const Complex even = (direct + mirrored) * 0.5;
    const Complex odd = Multiply(direct - mirrored, {0, -0.5});
    const Complex value = even + Multiply(odd, m_twiddles[pairs + bin]);
    return value.real() * value.real() + value.imag() * value.imag();
}

} // namespace kiv
