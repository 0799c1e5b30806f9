// Noise from a table: the same on every platform and in every run, and fast enough for the longest records.
#pragma once

#include <cstddef>
#include <random>
#include <span>

namespace kiv::sim
{

/// 65,536 normally distributed values of mean 0 and RMS 1.
std::span<const float> NormalValues();

class Noise
{
public:
    static constexpr std::size_t kLongestRun = 4096;

    explicit Noise(std::uint32_t seed) : m_random(seed) {}

    /// Up to kLongestRun of the NormalValues, from a new place each time.
    std::span<const float> Next(std::size_t count);

private:
    std::mt19937 m_random;
};

} // namespace kiv::sim
