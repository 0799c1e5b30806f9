// Asynchronous characters (start bit, data, parity, stop bits), as UART, LIN and PROFIBUS send them on a line that
// idles high.
#pragma once

#include "decoders/core/line.h"
#include "decoders/core/output.h"
#include "hwapi/decode_bus_fields.h"

#include <optional>

namespace kiv::decoders
{

struct CharacterFormat
{
    // The whole character, in samples.
    double Length() const;

    double bitLength = 0; // samples
    int dataBits = 8;
    UartParity parity = UartParity::None;
    double stopBits = 1;
    bool msbFirst = false;
};

struct Character : Interval
{
    std::uint32_t value = 0;
    Faults faults; // Parity, Framing
};

// Reads the characters of a line in order. One that the end of the record cuts off is left out.
class CharacterReader
{
public:
    // Begins with the first falling edge after `from`.
    CharacterReader(const Line& line, const CharacterFormat& format, Sample from);

    std::optional<Character> Next();

private:
    double MiddleOfBit(Sample start, double bit) const;
    // The level of a bit of the character that begins at `start`, which must end inside the record.
    bool LevelOfBit(Sample start, double bit) const;
    Character Read(Sample start) const;

    Line m_line;
    CharacterFormat m_format;
    Sample m_from;
};

// The share, 0 to 1, of faulty characters among the first few after `from`; 1 when there are none at all.
double FaultyShare(const Line& line, const CharacterFormat& format, Sample from);

// Where to begin reading. A record may begin inside a character, whose data edges look like start bits; this gives
// the point from which the characters that follow frame best.
Sample FindCharacterBoundary(const Line& line, const CharacterFormat& format);

} // namespace kiv::decoders
