#include "analysis/core/real_transform.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <set>

namespace kiv
{
namespace
{

/// Bin k of the weighted values by the definition, summed in long double. `turns` holds exp(-2 pi i j / n) for each j.
double DirectPower(const std::vector<double>& values, const std::vector<double>& weights,
                   const std::vector<std::complex<long double>>& turns, std::size_t k)
{
    const std::size_t n = values.size();
    std::complex<long double> sum;
    for (std::size_t i = 0; i < n; ++i)
    {
        sum += static_cast<long double>(values[i] * weights[i]) * turns[k * i % n];
    }
    return static_cast<double>(std::norm(sum));
}

// Sizes on each side of the cached block, with a whole and a broken number of radix-4 stages.
TEST(RealTransform, AgreesWithTheDefinitionAtEverySize)
{
    constexpr std::size_t kCapacity = 65536;
    RealTransform transform(kCapacity);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<double> values(kCapacity);
    std::vector<double> weights(kCapacity);
    std::ranges::generate(values, [&] { return uniform(random); });
    std::ranges::generate(weights, [&] { return 1 + uniform(random) / 2; });

    for (const std::size_t n : {4, 8, 16, 32, 64, 128, 2048, 8192, 16384, 65536})
    {
        transform.SetSize(n);
        const std::vector<double> head(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
        const std::vector<double> headWeights(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(n));
        std::vector<double> powers(n / 2, -1);
        transform.Run(head, headWeights, powers);
        std::vector<std::complex<long double>> turns(n);
        for (std::size_t j = 0; j < n; ++j)
        {
            turns[j] = std::polar(1.0L, -2 * std::numbers::pi_v<long double> * j / n);
        }

        // Every bin of the short ones; of the long ones the edges, the quarters, where the lanes meet, and a few more.
        std::set<std::size_t> bins;
        for (std::size_t k = 0; k < (n <= 128 ? n / 2 : 8); ++k)
        {
            bins.insert(k);
        }
        for (const std::size_t k : {n / 8 - 1, n / 8, n / 8 + 1, n / 4 - 1, n / 4, n / 4 + 1, n / 2 - 1})
        {
            if (k < n / 2)
            {
                bins.insert(k);
            }
        }
        for (int extra = 0; extra < 16; ++extra)
        {
            bins.insert(random() % (n / 2));
        }
        // The bins grow with the root of n and their round-off with its logarithm; a wrong twiddle costs a whole bin.
        const double tolerance = 1e-15 * static_cast<double>(n);
        for (const std::size_t k : bins)
        {
            ASSERT_NEAR(std::sqrt(powers[k]), std::sqrt(DirectPower(head, headWeights, turns, k)), tolerance)
                << "n " << n << " bin " << k;
        }
    }
}

// The four lanes against the two, at every size that the spectrum takes, in both kinds of output.
TEST(RealTransform, FourLanesAgreeWithTwoAtEverySize)
{
    if (!RealTransform::HasWideLanes())
    {
        GTEST_SKIP() << "this processor has no AVX2";
    }
    constexpr std::size_t kCapacity = 65536;
    RealTransform wide(kCapacity);
    RealTransform plain(kCapacity);
    plain.AllowWideLanes(false);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(-1000, 1000);
    std::vector<double> values(kCapacity);
    std::vector<double> weights(kCapacity);
    std::ranges::generate(values, [&] { return uniform(random); });
    std::ranges::generate(weights, [&] { return std::abs(uniform(random)) / 1000; });

    for (std::size_t n = RealTransform::kLeastSize; n <= kCapacity; n *= 2)
    {
        wide.SetSize(n);
        plain.SetSize(n);
        ASSERT_EQ(wide.UsesWideLanes(), n >= RealTransform::kLeastWideSize) << n;
        ASSERT_FALSE(plain.UsesWideLanes());
        const std::span head = std::span(values).first(n);
        const std::span headWeights = std::span(weights).first(n);

        std::vector<double> widePowers(n / 2, -1);
        std::vector<double> plainPowers(n / 2, -2);
        wide.Run(head, headWeights, widePowers);
        plain.Run(head, headWeights, plainPowers);
        std::vector<double> wideMagnitudes(n, -1);
        std::vector<double> plainMagnitudes(n, -2);
        wide.RunMagnitudes(head, headWeights, 0.5, wideMagnitudes);
        plain.RunMagnitudes(head, headWeights, 0.5, plainMagnitudes);

        // They differ by the round-off of other sums and of fused multiplications: a few units in the last place of
        // the largest bin.
        const double largest = std::ranges::max(plainMagnitudes);
        for (std::size_t k = 0; k < n / 2; ++k)
        {
            ASSERT_NEAR(widePowers[k], plainPowers[k], 1e-14 * largest * largest) << "n " << n << " bin " << k;
        }
        for (std::size_t entry = 0; entry < n; ++entry)
        {
            ASSERT_NEAR(wideMagnitudes[entry], plainMagnitudes[entry], 1e-14 * largest)
                << "n " << n << " entry " << entry;
        }
    }
}

} // namespace
} // namespace kiv
