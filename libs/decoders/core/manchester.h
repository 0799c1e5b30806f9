// Manchester II bits, as MIL-STD-1553 and DisplayPort AUX send them: a one is positive then negative, a zero the
// reverse. The transition in the middle of each bit carries the clock.
#pragma once

#include "decoders/core/line.h"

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
    std::optional<bool> ReadBit();

    BipolarLine m_line;
    double m_bitBegin;
    double m_bitLength;
};

} // namespace kiv::decoders
