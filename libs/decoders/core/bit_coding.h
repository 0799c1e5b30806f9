// Small pieces of line coding that several buses share: bit order, parity, bit stuffing and CRCs.
#pragma once

#include <bit>
#include <cstdint>

namespace kiv::decoders
{

// `count` bits of `value`, from bit `lowest` up.
constexpr std::uint32_t BitField(std::uint32_t value, int lowest, int count)
{
    return (value >> lowest) & ((1U << count) - 1);
}

constexpr std::uint64_t ReverseBits(std::uint64_t value, int count)
{
    std::uint64_t reversed = 0;
    for (int bit = 0; bit < count; ++bit)
        reversed = (reversed << 1) | ((value >> bit) & 1);
    return reversed;
}

constexpr bool HasOddOnes(std::uint32_t value)
{
    return std::popcount(value) % 2 != 0;
}

// Tells the data bits from the bits that a sender inserts to break up long runs.
class Destuffer
{
public:
    enum class Runs
    {
        OfEitherLevel,
        OfOnes
    };
    enum class Verdict
    {
        Data,
        Stuffed,
        Violation
    };

    constexpr Destuffer(int longestRun, Runs runs) : m_longestRun(longestRun), m_runs(runs) {}

    constexpr bool IsStuffBitDue() const { return m_run >= m_longestRun && (m_level || m_runs == Runs::OfEitherLevel); }

    constexpr Verdict Accept(bool bit)
    {
        const bool due = IsStuffBitDue();
        const bool repeated = bit == m_level;
        m_run = repeated ? m_run + 1 : 1;
        m_level = bit;
        if (!due)
            return Verdict::Data;
        return repeated ? Verdict::Violation : Verdict::Stuffed;
    }

private:
    int m_longestRun;
    Runs m_runs;
    int m_run = 0;
    bool m_level = false;
};

// A CRC register that takes the bits in the order in which they are sent.
class Crc
{
public:
    constexpr Crc(int width, std::uint32_t polynomial, std::uint32_t initial)
        : m_width(width), m_polynomial(polynomial), m_register(initial)
    {
    }

    constexpr void Add(bool bit)
    {
        const bool feedback = (BitField(m_register, m_width - 1, 1) != 0) != bit;
        m_register = BitField((m_register << 1) ^ (feedback ? m_polynomial : 0), 0, m_width);
    }

    constexpr void AddLsbFirst(std::uint32_t byte)
    {
        for (int bit = 0; bit < 8; ++bit)
            Add(BitField(byte, bit, 1) != 0);
    }

    constexpr std::uint32_t Value() const { return m_register; }

private:
    int m_width;
    std::uint32_t m_polynomial;
    std::uint32_t m_register;
};

} // namespace kiv::decoders
