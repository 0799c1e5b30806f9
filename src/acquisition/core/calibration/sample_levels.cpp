#include "acquisition/core/calibration/sample_levels.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace kiv
{
namespace
{

constexpr std::size_t kUntrustedSamples = 6;
constexpr int kCodeCount = 1024;
constexpr int kLowestCode = -512;
constexpr int kFlatSharePercent = 80;

struct Bin
{
    int code = 0;
    int population = 0;
};

/// The mean of the fullest bins that together hold more than the flat share of `side`. Reorders the bins.
std::optional<double> FlatLevel(std::span<Bin> side)
{
    std::ranges::stable_sort(side, std::greater{}, &Bin::population);
    const int total =
        std::accumulate(side.begin(), side.end(), 0, [](int sum, Bin bin) { return sum + bin.population; });

    int population = 0;
    double sum = 0;
    for (const Bin& bin : side)
    {
        population += bin.population;
        sum += static_cast<double>(bin.population) * bin.code;
        if (population > total * kFlatSharePercent / 100)
            return sum / population;
    }
    return std::nullopt;
}

} // namespace

std::span<const std::int16_t> Trimmed(std::span<const std::int16_t> codes)
{
    if (codes.size() <= 2 * kUntrustedSamples)
        return {};
    return codes.subspan(kUntrustedSamples, codes.size() - 2 * kUntrustedSamples);
}

double TrimmedMean(std::span<const std::int16_t> codes)
{
    codes = Trimmed(codes);
    return codes.empty() ? 0 : std::accumulate(codes.begin(), codes.end(), 0.0) / static_cast<double>(codes.size());
}

std::optional<SquareLevels> SampleHistogramStats(std::span<const std::int16_t> codes)
{
    codes = Trimmed(codes);
    if (codes.empty())
        return std::nullopt;
    std::array<Bin, kCodeCount> bins{};
    std::ranges::generate(bins, [code = kLowestCode]() mutable { return Bin{.code = code++}; });

    std::size_t binSum = 0;
    for (const int code : codes)
    {
        if (code < kLowestCode || code >= kLowestCode + kCodeCount)
            return std::nullopt;
        const auto bin = static_cast<std::size_t>(code - kLowestCode);
        ++bins[bin].population;
        binSum += bin;
    }

    const std::size_t meanBin = binSum / codes.size();
    const auto low = FlatLevel(std::span(bins).first(meanBin));
    const auto high = FlatLevel(std::span(bins).subspan(meanBin));
    if (!low || !high)
        return std::nullopt;
    return SquareLevels{.low = *low, .high = *high};
}

} // namespace kiv
