#include "decoders/core/async_characters.h"

#include "decoders/core/bit_coding.h"

#include <algorithm>

namespace kiv::decoders
{
namespace
{

int BitsBeforeStop(const CharacterFormat& format)
{
    return 1 + format.dataBits + (format.parity == UartParity::None ? 0 : 1);
}

bool ParityBitOf(std::uint32_t value, UartParity parity)
{
    switch (parity)
    {
    case UartParity::Odd:
        return !HasOddOnes(value);
    case UartParity::Even:
        return HasOddOnes(value);
    default:
        return parity == UartParity::Mark;
    }
}

// The last point at which the line must still be high, in bits from the first stop bit's middle.
double LastStopCheck(const CharacterFormat& format)
{
    return format.stopBits - 1;
}

} // namespace

double CharacterFormat::Length() const
{
    return (BitsBeforeStop(*this) + stopBits) * bitLength;
}

CharacterReader::CharacterReader(const Line& line, const CharacterFormat& format, Sample from)
    : m_line(line), m_format(format), m_from(from)
{
}

double CharacterReader::MiddleOfBit(Sample start, double bit) const
{
    return static_cast<double>(start) + (bit + 0.5) * m_format.bitLength;
}

bool CharacterReader::LevelOfBit(Sample start, double bit) const
{
    // A bit this long is read, as a UART does, by a vote of the sample in its middle and the two beside it, which a
    // glitch of one sample cannot turn.
    constexpr double kVotingBitLength = 8;
    const Sample middle = SampleAt(MiddleOfBit(start, bit));
    if (m_format.bitLength < kVotingBitLength || middle < 1 || middle + 1 >= m_line.Size())
        return m_line.At(middle);
    const bool before = m_line.At(middle - 1);
    return before == m_line.At(middle + 1) ? before : m_line.At(middle);
}

std::optional<Character> CharacterReader::Next()
{
    const int stopBit = BitsBeforeStop(m_format);
    for (;;)
    {
        const Sample start = m_line.NextFall(m_from);
        if (SampleAt(MiddleOfBit(start, stopBit + LastStopCheck(m_format))) >= m_line.Size())
            return std::nullopt;
        const bool isGlitch = LevelOfBit(start, 0);
        if (!isGlitch)
        {
            m_from = SampleAt(MiddleOfBit(start, stopBit));
            return Read(start);
        }
        m_from = start;
    }
}

Character CharacterReader::Read(Sample start) const
{
    const auto bitAt = [&](double bit) { return LevelOfBit(start, bit); };

    Character character;
    character.begin = start;
    character.end = std::min(start + SampleAt(m_format.Length()), m_line.Size());
    for (int bit = 0; bit < m_format.dataBits; ++bit)
        character.value |= (bitAt(1 + bit) ? 1U : 0U) << (m_format.msbFirst ? m_format.dataBits - 1 - bit : bit);
    const int stopBit = BitsBeforeStop(m_format);
    if (m_format.parity != UartParity::None)
        character.faults.AddIf(bitAt(stopBit - 1) != ParityBitOf(character.value, m_format.parity), Fault::Parity);
    for (double stop = 0; stop <= LastStopCheck(m_format); stop += 0.5)
    {
        character.faults.AddIf(!bitAt(stopBit + stop), Fault::Framing);
    }
    return character;
}

double FaultyShare(const Line& line, const CharacterFormat& format, Sample from)
{
    constexpr int kCharactersTried = 32;
    CharacterReader reader(line, format, from);
    int count = 0;
    int faulty = 0;
    for (; count < kCharactersTried; ++count)
    {
        const std::optional<Character> character = reader.Next();
        if (!character)
            break;
        faulty += character->faults.Any() ? 1 : 0;
    }
    return count == 0 ? 1 : static_cast<double>(faulty) / count;
}

Sample FindCharacterBoundary(const Line& line, const CharacterFormat& format)
{
    // A character that began before the record is over after one character time, and has few falling edges.
    const Sample limit = std::min(SampleAt(format.Length() - format.bitLength), line.Size());
    Sample best = 0;
    double bestShare = FaultyShare(line, format, 0);
    Sample skipped = line.NextFall(0);
    for (int edge = 0; edge < format.dataBits && skipped < limit && bestShare > 0; ++edge)
    {
        if (const double share = FaultyShare(line, format, skipped); share < bestShare)
        {
            best = skipped;
            bestShare = share;
        }
        skipped = line.NextFall(skipped);
    }
    return best;
}

} // namespace kiv::decoders
