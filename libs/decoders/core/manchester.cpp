#include "decoders/core/manchester.h"

#include <algorithm>

namespace kiv::decoders
{
namespace
{

constexpr double kFirstHalf = 0.25;
constexpr double kSecondHalf = 0.75;

} // namespace

ManchesterReader::ManchesterReader(const BipolarLine& line, double firstBit, double bitLength)
    : m_line(line), m_bitBegin(firstBit), m_bitLength(bitLength)
{
}

std::optional<std::uint32_t> ManchesterReader::Read(int count)
{
    std::uint32_t value = 0;
    for (int index = 0; index < count; ++index)
    {
        const std::optional<bool> bit = ReadBit();
        if (!bit)
            return std::nullopt;
        value = (value << 1) | (*bit ? 1 : 0);
    }
    return value;
}

bool ManchesterReader::IsCutOff() const
{
    return SampleAt(m_bitBegin + kSecondHalf * m_bitLength) >= m_line.Size();
}

Sample ManchesterReader::Position() const
{
    return std::min(SampleAt(m_bitBegin), m_line.Size());
}

std::optional<bool> ManchesterReader::ReadBit()
{
    if (IsCutOff())
        return std::nullopt;
    const Sample early = SampleAt(m_bitBegin + kFirstHalf * m_bitLength);
    const Sample late = SampleAt(m_bitBegin + kSecondHalf * m_bitLength);
    const Level first = m_line.At(early);
    const Level second = m_line.At(late);
    if (first == second || first == Level::Null || second == Level::Null)
        return std::nullopt;

    // A slow transition spends some time between the two thresholds; its middle is the zero crossing.
    const Sample leaves = m_line.NextChange(early, late);
    const Sample arrives = m_line.At(leaves) == second ? leaves : m_line.NextChange(leaves, late);
    m_bitBegin = static_cast<double>(leaves + arrives) / 2 + m_bitLength / 2;
    return first == Level::Positive;
}

} // namespace kiv::decoders
