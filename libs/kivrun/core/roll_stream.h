// The roll stream of the first unit: samples paced by their rate, in the record format of the unit's family.
#pragma once

#include "kivrun/core/unit.h"

#include <span>

namespace kiv::sim
{

class RollStream
{
public:
    RollStream(std::int64_t sampleRate, Picoseconds now);

    /// When the first sample that was not fetched yet is taken.
    Picoseconds NextSampleTime() const;

    /// Writes the samples taken by `now`, as many as the format and the buffer allow; returns the number of records.
    int Fetch(const Stack& stack, const Settings& settings, Picoseconds now, std::span<std::uint8_t> buffer);

private:
    /// The codes of both inputs.
    using Pair = std::array<int, kChannelsPerUnit>;

    std::vector<Pair> TakeSamples(const Stack& stack, const Settings& settings, Picoseconds now, std::size_t most);
    int FetchOnBoard(const Stack& stack, const Settings& settings, Picoseconds now, std::span<std::uint8_t> buffer);
    int FetchVariant(const Stack& stack, const Settings& settings, Picoseconds now, std::span<std::uint8_t> buffer);
    int FetchSingle(const Stack& stack, const Settings& settings, Picoseconds now, std::span<std::uint8_t> buffer);

    double m_periodPs;
    Picoseconds m_start;
    std::int64_t m_taken = 0;
    Pair m_latest{};
    Noise m_noise{0};
};

/// How the program turns the samples of the stream into millivolts.
RollScale RollScaleOf(const Stack& stack, const Settings& settings);

} // namespace kiv::sim
