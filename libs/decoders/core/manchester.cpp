#include "decoders/core/manchester.h"

#include <algorithm>
#include <cmath>

namespace kiv::decoders
{
namespace
{

constexpr double kFirstHalf = 0.25;
constexpr double kSecondHalf = 0.75;

} // namespace

ManchesterReader::ManchesterReader(const BipolarLine& line, double firstBit, double bitLength)
    : m_line(line), m_words(line.Stream().words.data()), m_mask(line.Mask()), m_bitBegin(firstBit),
      m_bitLength(bitLength), m_halfBit(bitLength / 2), m_firstQuarter(kFirstHalf * bitLength),
      m_thirdQuarter(kSecondHalf * bitLength)
{
    // Taken where the word begins, as rounding in the last place depends on the size of the numbers.
    const Sample crossings = 2 * std::clamp<Sample>(SampleAt(firstBit), 0, m_line.Size());
    for (const Sample parity : {0, 1})
    {
        const auto [early, late] = ProbesOf(BitAfter(crossings + parity));
        m_probesPast[static_cast<std::size_t>(parity)] = {early - crossings / 2, late - crossings / 2};
    }
}

std::optional<std::uint32_t> ManchesterReader::Read(int count)
{
    const double begin = m_bitBegin;
    bool isExact = true;
    if (std::optional<std::uint32_t> value = ReadQuickly(count, isExact); isExact)
        return value;

    m_bitBegin = begin;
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
    return ProbesOf(m_bitBegin).late >= m_line.Size();
}

Sample ManchesterReader::Position() const
{
    return std::min(SampleAt(m_bitBegin), m_line.Size());
}

Sample ManchesterReader::ChangeBefore(Sample from, Sample limit) const
{
    // The change in the middle of a bit lies a few samples on, so a plain loop finds it soonest.
    if (from >= limit)
        return limit;
    const std::uint16_t level = m_words[from] & m_mask;
    Sample at = from + 1;
    while (at < limit && (m_words[at] & m_mask) == level)
        ++at;
    return at;
}

// Each bit is found from the transition of the one before, so the time from one transition to the probes of the next
// bit is what a word takes. In floating point that is a long chain of conversions and sums; in whole samples it is
// an add. The probes that floating point gives are worked out beside, off that chain, and when any differs (the
// last place of a sum can round either way) `isExact` turns false and the result is to be thrown away.
std::optional<std::uint32_t> ManchesterReader::ReadQuickly(int count, bool& isExact)
{
    // Then the times of all bits that follow a transition lie far inside the bounds of SampleAt, which need not be
    // checked for them.
    constexpr double kFarInside = 1e13;
    isExact = std::abs(m_bitLength) < kFarInside && std::abs(m_bitBegin) < kFarInside;
    if (!isExact)
        return std::nullopt;

    const Sample size = m_line.Size();
    Probes probes = ProbesOf(m_bitBegin);
    bool differs = false;
    std::uint32_t value = 0;
    int index = 0;
    for (; index < count; ++index)
    {
        const auto [early, late] = probes;
        if (late >= size)
            break;
        const Level first = m_line.LevelOf(m_words[early]);
        const Level second = m_line.LevelOf(m_words[late]);
        if (first == second || first == Level::Null || second == Level::Null)
            break;

        // A slow transition spends some time between the two thresholds; its middle is the zero crossing.
        const Sample leaves = ChangeBefore(early, late);
        const Sample arrives = m_line.LevelOf(m_words[leaves]) == second ? leaves : ChangeBefore(leaves, late);
        value = (value << 1) | (first == Level::Positive ? 1 : 0);

        const Sample crossings = leaves + arrives;
        const Probes& past = m_probesPast[static_cast<std::size_t>(crossings & 1)];
        probes = {crossings / 2 + past.early, crossings / 2 + past.late};
        m_bitBegin = BitAfter(crossings);
        differs |= static_cast<Sample>(m_bitBegin + m_firstQuarter) != probes.early ||
                   static_cast<Sample>(m_bitBegin + m_thirdQuarter) != probes.late;
    }
    isExact = !differs;
    if (index < count)
        return std::nullopt;
    return value;
}

std::optional<bool> ManchesterReader::ReadBit()
{
    const auto [early, late] = ProbesOf(m_bitBegin);
    if (late >= m_line.Size())
        return std::nullopt;
    const Level first = m_line.LevelOf(m_words[early]);
    const Level second = m_line.LevelOf(m_words[late]);
    if (first == second || first == Level::Null || second == Level::Null)
        return std::nullopt;

    // A slow transition spends some time between the two thresholds; its middle is the zero crossing.
    const Sample leaves = ChangeBefore(early, late);
    const Sample arrives = m_line.LevelOf(m_words[leaves]) == second ? leaves : ChangeBefore(leaves, late);
    m_bitBegin = BitAfter(leaves + arrives);
    return first == Level::Positive;
}

} // namespace kiv::decoders
