// Bit timing: finding a line's bit rate, checking it, and following it from bit to bit.
#pragma once

#include "decoders/core/line.h"

#include <algorithm>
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

    // The sample in the middle of the next bit; nothing once the record ends. Defined here, where callers see it,
    // so that what it returns stays in registers: a decoder calls it for every bit.
    std::optional<Sample> Next()
    {
        // An edge is seen up to a sample after it happened, hence the half sample less.
        const double middle = m_bitBegin + (m_bitLength - 1) / 2;
        const Sample at = SampleAt(middle + 0.5);
        if (at >= m_line.Size())
            return std::nullopt;
        const Sample limit = std::min(SampleAt(middle + m_bitLength + 0.5) + 1, m_line.Size());
        const Sample edge = m_line.NextEdge(at, limit);
        m_bitBegin = edge < limit ? static_cast<double>(edge) : m_bitBegin + m_bitLength;
        return at;
    }

    // Where the bit that Next() will give begins.
    Sample Position() const;

private:
    Line m_line;
    double m_bitBegin;
    double m_bitLength;
};

} // namespace kiv::decoders
