#include "decoders/core/line.h"

#include <algorithm>
#include <cstring>

namespace kiv::decoders
{

Sample BitStream::NextChange(std::uint16_t mask, Sample from, Sample limit) const
{
    limit = std::min(limit, Size());
    if (from >= limit)
        return limit;
    const std::uint16_t* const data = words.data();
    const std::uint16_t level = data[from] & mask;

    // Most samples repeat the one before, so skip them four at a time.
    constexpr Sample kStride = 4;
    constexpr std::uint64_t kEveryWord = 0x0001'0001'0001'0001;
    Sample at = from + 1;
    for (; at + kStride <= limit; at += kStride)
    {
        std::uint64_t four = 0;
        std::memcpy(&four, data + at, sizeof four);
        if ((four & (mask * kEveryWord)) != level * kEveryWord)
            break;
    }
    while (at < limit && (data[at] & mask) == level)
        ++at;
    return at;
}

Line::Line(const BitStream& stream, int number)
    : m_stream(stream), m_mask(static_cast<std::uint16_t>(number >= 0 && number < 16 ? 1U << number : 0))
{
}

Line Line::Inverted() const
{
    Line line = *this;
    line.m_inverted = !m_inverted;
    return line;
}

Sample Line::NextEdgeTo(bool level, Sample from) const
{
    const Sample edge = NextEdge(from);
    return edge == Size() || At(edge) == level ? edge : NextEdge(edge);
}

BipolarLine::BipolarLine(const BitStream& stream, int upperLine, int lowerLine)
    : m_stream(stream), m_upper(stream, upperLine), m_lower(stream, lowerLine)
{
}

Sample BipolarLine::NextChange(Sample from, Sample limit) const
{
    return m_stream.NextChange(Mask(), from, limit);
}

std::optional<Pulse> BipolarLine::NextPulse(Sample from) const
{
    while (from < Size() && At(from) == Level::Null)
        from = NextChange(from, Size());
    if (from >= Size())
    {
        return std::nullopt;
    }
    return Pulse{{from, NextChange(from, Size())}, At(from)};
}

} // namespace kiv::decoders
