#include "analysis/core/fft_windows.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace kiv
{
namespace
{

// Pi and the coefficients are single-precision values: exported spectra depend on them in their last digits.
constexpr double kPi = std::numbers::pi_v<float>;

/// c0 - c1 cos x + c2 cos 2x - ...
double CosineSum(double x, std::initializer_list<float> coefficients)
{
    double sum = 0;
    for (int harmonic = 0; const double coefficient : coefficients)
    {
        sum += (harmonic % 2 == 0 ? coefficient : -coefficient) * std::cos(harmonic * x);
        ++harmonic;
    }
    return sum;
}

double Weight(FftWindow window, int i, int n)
{
    constexpr double kGaussianEdgeSigmas = 2.5;
    const double ramp = 2.0 * i / (n - 1); // from 0 to 2
    const double x = ramp * kPi;

    switch (window)
    {
    case FftWindow::Rectangular:
        return i >= n / 4 && i < 3 * n / 4 ? 1 : 0;
    case FftWindow::Blackman:
        return CosineSum(x, {0.42F, 0.5F, 0.08F});
    case FftWindow::Hann:
        return CosineSum(x, {0.5F, 0.5F});
    case FftWindow::Hamming:
        return CosineSum(x, {0.54F, 0.46F});
    case FftWindow::Harris:
        return CosineSum(x, {0.35875F, 0.48829F, 0.14128F, 0.01168F});
    case FftWindow::Triangular:
        return ramp <= 1 ? ramp : 2 - ramp;
    case FftWindow::Cosine:
        return std::sin(x / 2);
    case FftWindow::Lanczos: {
        const double u = (ramp - 1) * kPi;
        return u == 0 ? 1 : std::sin(u) / u;
    }
    case FftWindow::Gaussian: {
        const double u = (2.0 * i / n - 1) * kGaussianEdgeSigmas;
        return std::exp(-u * u / 2);
    }
    }
    return 0;
}

} // namespace

void FillWindow(FftWindow window, std::span<double> weights)
{
    const auto n = static_cast<int>(weights.size());
    for (int i = 0; double& weight : weights)
    {
        weight = Weight(window, i++, n);
    }
}

} // namespace kiv
