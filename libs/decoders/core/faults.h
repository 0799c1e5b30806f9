// What can be wrong with a decoded field or frame.
#pragma once

#include <cstdint>
#include <string>

namespace kiv::decoders
{

enum class Fault
{
    Parity,
    Framing,
    Checksum,
    Crc,
    Stuffing,
    Sync,
    Coding,
    Pid,
    Length,
    BitRate,
    NoAck,
    NoResponse,
    ResponseTime,
    Gap,
    ReservedId,
    CutOff, // by the end of the record; not the bus's fault
};

class Faults
{
public:
    Faults() = default;
    Faults(Fault fault) { Add(fault); } // NOLINT(google-explicit-constructor): one fault is a set of faults

    void Add(Faults others) { m_bits |= others.m_bits; }
    void Add(Fault fault) { m_bits |= BitOf(fault); }
    void AddIf(bool present, Fault fault) { m_bits |= present ? BitOf(fault) : 0; }

    bool Any() const { return m_bits != 0; }
    bool Has(Fault fault) const { return (m_bits & BitOf(fault)) != 0; }
    bool AnyOnTheBus() const { return (m_bits & ~BitOf(Fault::CutOff)) != 0; }

    // "Parity error; Framing error"; empty when there is none.
    std::string Text() const;

private:
    static constexpr std::uint32_t BitOf(Fault fault) { return 1U << static_cast<int>(fault); }

    std::uint32_t m_bits = 0;
};

} // namespace kiv::decoders
