// Bit timing: finding a line's bit rate, checking it, and following it from bit to bit.
#pragma once

#include "decoders/core/line.h"

#include <optional>

namespace kiv::decoders
{

// Samples per bit, judged from the widths of the line's first pulses; nothing when it has no whole pulse.
// The signal must hold some single-bit pulses. Occasional glitches are ignored.
std::optional<double> MeasureBitLength(const Line& line);

// Whether bits of the measured length arrive at the nominal rate, give or take the tolerance with that index.
bool IsRateWithinTolerance(double measuredLength, double nominalLength, int toleranceIndex);

// Follows a non-return-to-zero signal: every edge restarts the bit time, so a rate that is a little off does no harm.
class BitClock
{
public:
    BitClock(const Line& line, Sample firstBit, double bitLength);

    // The sample in the middle of the next bit; nothing once the record ends.
    std::optional<Sample> Next();

    // Where the bit that Next() will give begins.
    Sample Position() const;

private:
    Line m_line;
    double m_bitBegin;
    double m_bitLength;
};

} // namespace kiv::decoders
