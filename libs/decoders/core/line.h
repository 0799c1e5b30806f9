// The bit stream that a decoder reads, and the ways to walk its edges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace kiv::decoders
{

// An index into the bit stream.
using Sample = std::int64_t;

// One word per sample; bit k of a word is line k of the bus.
struct BitStream
{
    Sample Size() const { return static_cast<Sample>(words.size()); }

    // The first sample after `from` and before `limit` at which a line of `mask` differs from what it is at `from`;
    // `limit`, cut to the size, when there is none.
    Sample NextChange(std::uint16_t mask, Sample from, Sample limit) const;

    std::span<const std::uint16_t> words;
    double sampleRate = 0; // samples per second
};

// The samples from `begin` up to, not including, `end`.
struct Interval
{
    Sample Length() const { return end - begin; }

    Sample begin = 0;
    Sample end = 0;
};

// One two-level signal. Searches return Size() when they find nothing.
class Line
{
public:
    // A line number outside 0 to 15 gives a line that is stuck low.
    Line(const BitStream& stream, int number);

    Line Inverted() const;
    std::uint16_t Mask() const { return m_mask; }
    Sample Size() const { return m_stream.Size(); }

    // `at` must lie inside the stream.
    bool At(Sample at) const { return Holds(m_stream.words[static_cast<std::size_t>(at)]); }
    // Whether the line is high in a word of the stream.
    bool Holds(std::uint16_t word) const { return ((word & m_mask) != 0) != m_inverted; }

    // The first sample of the next pulse.
    Sample NextEdge(Sample from) const { return m_stream.NextChange(m_mask, from, Size()); }
    Sample NextEdge(Sample from, Sample limit) const { return m_stream.NextChange(m_mask, from, limit); }
    Sample NextEdgeTo(bool level, Sample from) const;
    Sample NextFall(Sample from) const { return NextEdgeTo(false, from); }
    Sample NextRise(Sample from) const { return NextEdgeTo(true, from); }

private:
    BitStream m_stream;
    std::uint16_t m_mask;
    bool m_inverted = false;
};

enum class Level
{
    Negative,
    Null,
    Positive
};

struct Pulse : Interval
{
    Level level = Level::Null;
};

// A three-level signal, made of its two thresholded lines. With the same line twice it is never Null.
class BipolarLine
{
public:
    BipolarLine(const BitStream& stream, int upperLine, int lowerLine);

    Sample Size() const { return m_stream.Size(); }
    Level At(Sample at) const { return LevelOf(m_stream.words[static_cast<std::size_t>(at)]); }
    Sample NextChange(Sample from, Sample limit) const;

    // The level that a word of the stream gives.
    Level LevelOf(std::uint16_t word) const
    {
        if (m_upper.Holds(word))
            return Level::Positive;
        return m_lower.Holds(word) ? Level::Null : Level::Negative;
    }
    // The bits of a word that either line reads.
    std::uint16_t Mask() const { return m_upper.Mask() | m_lower.Mask(); }
    const BitStream& Stream() const { return m_stream; }

    // The positive or negative pulse that holds `from` (then beginning there) or comes next.
    std::optional<Pulse> NextPulse(Sample from) const;

private:
    BitStream m_stream;
    Line m_upper;
    Line m_lower;
};

// Below this a bit cannot be told from its neighbours.
inline constexpr double kFewestSamplesPerBit = 2.0;

// The sample that holds a point in time given in samples.
inline Sample SampleAt(double time)
{
    constexpr double kBeyondAnyRecord = 1e15;
    return static_cast<Sample>(std::clamp(time, -kBeyondAnyRecord, kBeyondAnyRecord));
}

} // namespace kiv::decoders
