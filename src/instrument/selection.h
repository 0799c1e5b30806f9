// The selection word: the trace that the view, the wheel and the setting steps act on.
#pragma once

#include <bit>
#include <cstdint>

namespace kiv
{

// One bit is set: bits 0-11 a channel, 12-15 a reference, 16-27 the spectrum of a channel, 28 the math trace.
class Selection
{
public:
    constexpr Selection() = default;
    constexpr explicit Selection(std::uint32_t word) : m_word(word) {}

    // Channels and slots count from 0.
    static constexpr Selection Channel(int channel) { return Selection(1U << channel); }
    static constexpr Selection Reference(int slot) { return Selection(1U << (kFirstReferenceBit + slot)); }
    static constexpr Selection Spectrum(int channel) { return Selection(1U << (kFirstSpectrumBit + channel)); }
    static constexpr Selection Math() { return Selection(kMathBit); }

    constexpr bool IsChannel() const { return (m_word & kChannelBits) != 0; }
    constexpr bool IsReference() const { return (m_word & kReferenceBits) != 0; }
    constexpr bool IsSpectrum() const { return (m_word & kSpectrumBits) != 0; }
    constexpr bool IsMath() const { return (m_word & kMathBit) != 0; }

    // Only while IsReference().
    constexpr int ReferenceSlot() const { return std::countr_zero(m_word & kReferenceBits) - kFirstReferenceBit; }

    constexpr std::uint32_t Word() const { return m_word; }
    constexpr bool operator==(const Selection&) const = default;

private:
    static constexpr int kFirstReferenceBit = 12;
    static constexpr int kFirstSpectrumBit = 16;
    static constexpr std::uint32_t kChannelBits = 0xFFFU;
    static constexpr std::uint32_t kReferenceBits = 0xFU << kFirstReferenceBit;
    static constexpr std::uint32_t kSpectrumBits = 0xFFFU << kFirstSpectrumBit;
    static constexpr std::uint32_t kMathBit = 1U << 28;

    std::uint32_t m_word = 1;
};

} // namespace kiv
