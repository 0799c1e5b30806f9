// Manchester II bits, as MIL-STD-1553 and DisplayPort AUX send them: a one is positive then negative, a zero the
// reverse. The transition in the middle of each bit carries the clock.
#pragma once

#include "decoders/core/line.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kiv::decoders
{

class ManchesterReader
{
public:
    // `firstBit` is the time at which the first bit begins; all times are in samples.
    ManchesterReader(const BipolarLine& line, double firstBit, double bitLength);

    // `count` bits, the first one sent in the highest place. Nothing when a bit lacks its transition or the record
    // ends; the reader then stands in front of that bit.
    std::optional<std::uint32_t> Read(int count);

    // Whether the record ends inside the next bit.
    bool IsCutOff() const;

    // When the next bit begins.
    double Time() const { return m_bitBegin; }
    Sample Position() const;

private:
    // Where a bit is looked at: a quarter and three quarters of the way through it.
    struct Probes
    {
        Sample early;
        Sample late;
    };

    std::optional<std::uint32_t> ReadQuickly(int count, bool& isExact);
    std::optional<bool> ReadBit();
    Probes ProbesOf(double bitBegin) const
    {
        return {SampleAt(bitBegin + m_firstQuarter), SampleAt(bitBegin + m_thirdQuarter)};
    }
    // The bit that follows a transition whose middle lies at `crossings` / 2.
    double BitAfter(Sample crossings) const { return static_cast<double>(crossings) / 2 + m_halfBit; }
    // BitStream::NextChange of both lines, for a `limit` inside the stream.
    Sample ChangeBefore(Sample from, Sample limit) const;

    BipolarLine m_line;
    const std::uint16_t* m_words;
    std::uint16_t m_mask;
    double m_bitBegin;
    double m_bitLength;
    double m_halfBit;
    double m_firstQuarter;
    double m_thirdQuarter;
    // The probes of the bit after crossings c lie at c / 2 (rounded down) plus these, by the parity of c; see
    // ReadQuickly.
    std::array<Probes, 2> m_probesPast;
};

} // namespace kiv::decoders
