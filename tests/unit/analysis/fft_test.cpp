#include "analysis/core/shared_fft.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numbers>
#include <numeric>
#include <random>

namespace kiv
{
namespace
{

constexpr double kTwoPi = 2 * std::numbers::pi;

std::vector<double> Spectrum(MyFFT& fft, int points, FftType scale, int window)
{
    std::vector<double> out(static_cast<std::size_t>(points));
    EXPECT_TRUE(fft.Compute(scale, window, out));
    return out;
}

void PutSine(std::span<double> input, int points, int bin, double millivolts)
{
    for (int i = 0; i < points; ++i)
    {
        input[i] = millivolts * std::sin(kTwoPi * bin * i / points);
    }
}

TEST(Fft, AgreesWithAPlainTransformForEveryWindowAndSize)
{
    MyFFT fft(256);
    std::mt19937 random(1);
    std::ranges::generate(fft.Input(), [&] { return static_cast<double>(random() % 2001) - 1000; });

    for (int window = 0; window < kFftWindowCount; ++window)
    {
        for (const int n : {256, 4, 8, 128})
        {
            std::vector<double> weights(n);
            FillWindow(static_cast<FftWindow>(window), weights);
            const double rms = std::sqrt(std::inner_product(weights.begin(), weights.end(), weights.begin(), 0.0) / n);
            const std::vector<double> out = Spectrum(fft, n, FftType::Linear, window);
            for (int entry = 0; entry < n; ++entry)
            {
                const int bin = entry / 2;
                std::complex<double> sum;
                for (int i = 0; i < n; ++i)
                {
                    sum += fft.Input()[i] * weights[i] * std::polar(1.0, -kTwoPi * bin * i / n);
                }
                ASSERT_NEAR(out[entry], 2 * std::abs(sum) / (n * rms), 1e-8) << window << ' ' << n << ' ' << entry;
            }
        }
    }
}

TEST(Fft, ASineReadsItsAmplitudeOverTheRootOfTheWindowsNoiseBandwidth)
{
    // Equivalent noise bandwidths in bins, from the windows' integrals.
    constexpr std::array kBandwidths{2.0, 1.7268, 1.5, 1.3628, 2.0044, 1.3333, 1.2337, 1.2991, 1.4456};
    MyFFT fft(8192);
    PutSine(fft.Input(), 8192, 500, 1000);
    for (int window = 0; window < kFftWindowCount; ++window)
    {
        EXPECT_NEAR(Spectrum(fft, 8192, FftType::Linear, window)[1000], 1000 / std::sqrt(kBandwidths[window]), 0.2)
            << window;
    }
    EXPECT_NEAR(Spectrum(fft, 8192, FftType::DbV, 0)[1000], -3.01, 0.001);
    EXPECT_NEAR(Spectrum(fft, 8192, FftType::Dbm, 0)[1000], 10, 0.001);
}

TEST(Fft, SurvivesSilenceTinyRecordsAndUnknownSettings)
{
    MyFFT fft(64);
    for (const int points : {1, 2, 64})
    {
        EXPECT_EQ(Spectrum(fft, points, FftType::DbV, 2), std::vector(points, MyFFT::kFloorDecibels));
    }
    PutSine(fft.Input(), 64, 8, 1000);
    EXPECT_EQ(Spectrum(fft, 64, static_cast<FftType>(7), 99), Spectrum(fft, 64, FftType::Linear, 0));

    std::vector<double> tooLong(128);
    EXPECT_FALSE(fft.Compute(FftType::Linear, 0, tooLong));
    EXPECT_FALSE(fft.Compute(FftType::Linear, 0, {}));
}

TEST(SharedFft, TransformsWithTheTablesThatItsWorkerGrew)
{
    SpectrumState spectrum;
    SharedFft fft(spectrum);
    EXPECT_FALSE(fft.WantsToGrowTo(3000));
    EXPECT_FALSE(fft.WantsToGrowTo(100'000));
    ASSERT_TRUE(fft.WantsToGrowTo(10'000));

    ASSERT_TRUE(fft.OnStartFft(10'000));
    PutSine(fft.Input(), 8192, 100, 1000);
    EXPECT_EQ(spectrum.fftSize, 8192);
    std::vector<double> out(8192);
    ASSERT_TRUE(fft.Compute(out));
    EXPECT_NEAR(out[200], 707.1, 0.1);
}

} // namespace
} // namespace kiv
