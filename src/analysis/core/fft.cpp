#include "analysis/core/fft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace kiv
{
namespace
{

constexpr double kMillivoltsPerVolt = 1000;
/// The RMS voltage of 1 mW in 50 ohms.
constexpr double kVoltsAtZeroDbm = 0.2236F;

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

using Lanes = RealTransform::Lanes;

/// Replaces the bins in the lower half of `out` with `scaled(bin)` written twice, from the top down, so that each bin
/// is read before it is overwritten. `scaled` maps two neighbouring bins at a time.
template <typename Scale>
void SpreadBins(std::span<double> out, Scale scaled)
{
    for (std::size_t bin = out.size() / 2; bin >= 2; bin -= 2)
    {
        const Lanes values = scaled(Lanes{out[bin - 2], out[bin - 1]});
        out[2 * bin - 4] = out[2 * bin - 3] = values[0];
        out[2 * bin - 2] = out[2 * bin - 1] = values[1];
    }
}

} // namespace

MyFFT::MyFFT(int maxN) : m_input(static_cast<std::size_t>(maxN)), m_transform(m_input.size()), m_window(m_input.size())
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
        m_transform.SetSize(m_size);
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
    { // too short a record to have a spectrum
        std::ranges::fill(out.first(m_size), Scaled(scale, 0));
        return true;
    }

    const std::span<double> bins = out.first(m_size);
    const double toAmplitude = 2 / (static_cast<double>(m_size) * m_norm);
    const double toSquaredMillivolts = toAmplitude * toAmplitude;
    if (scale == FftType::DbV || scale == FftType::Dbm)
    {
        m_transform.Run(m_input, m_window, bins.first(m_size / 2));
        SpreadBins(bins, [scale, toSquaredMillivolts](Lanes powers) {
            return Lanes{Scaled(scale, powers[0] * toSquaredMillivolts),
                         Scaled(scale, powers[1] * toSquaredMillivolts)};
        });
    }
    else
    {
        m_transform.RunMagnitudes(m_input, m_window, toAmplitude, bins);
    }
    return true;
}

void MyFFT::BuildWindow()
{
    m_norm = 0;
    if (m_windowType && m_size >= RealTransform::kLeastSize)
    {
        const std::span<double> weights = std::span(m_window).first(m_size);
        FillWindow(*m_windowType, weights);
        const double energy = std::inner_product(weights.begin(), weights.end(), weights.begin(), 0.0);
        m_norm = std::sqrt(energy / static_cast<double>(m_size));
    }
}

} // namespace kiv
