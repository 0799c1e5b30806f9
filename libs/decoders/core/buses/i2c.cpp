// I2C: one row for each transfer, from its start condition to the next start or stop.

#include "decoders/core/bit_coding.h"
#include "decoders/core/decoder.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>
#include <optional>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {
    {"Start", 55}, {"Address", 85, Tone::Address}, {"R/W", 50}, {"Data", 290, Tone::Data}, {"Stop", 45}};

constexpr int kBytesPerRow = 16;

// The first byte of a 10-bit address is 11110, the address's top two bits and the direction.
constexpr bool BeginsTenBitAddress(std::uint32_t byte)
{
    return BitField(byte, 3, 5) == 0b11110;
}

// Turns the conditions and bytes of the bus into fields and rows.
class Transfers
{
public:
    Transfers(const I2cProtocol& i2c, Output& out) : m_i2c(i2c), m_out(out) {}

    bool IsOpen() const { return m_row.has_value(); }

    void Start(Interval where, Faults ofPrevious)
    {
        const bool repeated = IsOpen();
        Close("", ofPrevious);
        m_out.AddField(where, repeated ? "Sr" : "S");
        m_row = PendingRow{.at = where.begin, .start = repeated ? "Restart" : "Start"};
        m_expected = Expected::Address;
    }

    void Stop(Interval where, Faults faults)
    {
        m_out.AddField(where, "P");
        Close("Stop", faults);
    }

    void Byte(Interval where, std::uint32_t byte)
    {
        m_lastWasData = m_expected == Expected::Data;
        switch (m_expected)
        {
        case Expected::Address:
            return AddressByte(where, byte);
        case Expected::LowAddress:
            m_tenBitAddress |= byte;
            return Address(where, m_tenBitAddress, 10);
        case Expected::Data:
            return DataByte(where, byte);
        }
    }

    void Acknowledge(Interval where, bool acknowledged)
    {
        m_out.AddField(where, acknowledged ? "A" : "N");
        // A reading master ends its transfer by leaving the last byte unacknowledged.
        m_row->faults.AddIf(!acknowledged && !(m_reading && m_lastWasData), Fault::NoAck);
    }

    void Close(std::string_view stop, Faults faults)
    {
        if (m_row)
        {
            faults.Add(m_row->faults);
            m_out.AddRow({m_row->at, {m_row->start, m_row->address, m_row->direction, m_row->data, stop}, faults});
        }
        m_row.reset();
    }

private:
    enum class Expected
    {
        Address,
        LowAddress,
        Data
    };

    struct PendingRow
    {
        Sample at = 0;
        std::string_view start = {};
        std::string address = {};
        std::string_view direction = {};
        std::string data = {};
        int byteCount = 0;
        Faults faults = {};
    };

    void AddressByte(Interval where, std::uint32_t byte)
    {
        m_reading = (byte & 1) != 0;
        if (m_i2c.addressBits != 10 || !BeginsTenBitAddress(byte))
            return m_i2c.addressBits == 8 ? Address(where, byte, 8) : Address(where, byte >> 1, 7);
        // A read names only the top bits and means the device that was last written to.
        const std::uint32_t top = BitField(byte, 1, 2) << 8;
        if (m_reading)
            return Address(where, top | BitField(m_tenBitAddress, 0, 8), 10);
        m_tenBitAddress = top;
        m_out.AddField(where, "10-bit");
        m_expected = Expected::LowAddress;
    }

    void Address(Interval where, std::uint32_t address, int bits)
    {
        m_row->address = NumberText(address, bits, m_i2c.format);
        m_row->direction = m_reading ? "Read" : "Write";
        m_out.AddField(where, (m_reading ? "R:" : "W:") + m_row->address);
        m_expected = Expected::Data;
    }

    void DataByte(Interval where, std::uint32_t byte)
    {
        if (m_row->byteCount == kBytesPerRow)
        {
            Close("", {});
            m_row = PendingRow{.at = where.begin};
        }
        const std::string text = ValueText(byte, 8, m_i2c.format);
        m_out.AddField(where, text);
        AppendSpaced(m_row->data, text);
        ++m_row->byteCount;
    }

    I2cProtocol m_i2c;
    Output& m_out;
    std::optional<PendingRow> m_row;
    Expected m_expected = Expected::Address;
    bool m_reading = false;
    bool m_lastWasData = false;
    std::uint32_t m_tenBitAddress = 0;
};

// Finds the conditions and bits in the two lines. Whatever precedes the first start condition is ignored.
class I2cDecoder
{
public:
    I2cDecoder(const BitStream& stream, const I2cProtocol& i2c, Output& out)
        : m_stream(stream), m_scl(stream, i2c.sclLine), m_sda(stream, i2c.sdaLine), m_out(out), m_transfers(i2c, out)
    {
    }

    void Run()
    {
        for (Sample at = NextChange(0); at < m_stream.Size() && !m_out.IsFull(); at = NextChange(at))
        {
            if (!m_scl.At(at))
                continue;
            if (m_scl.At(at - 1))
            {
                OnCondition(at);
            }
            else if (m_transfers.IsOpen())
            {
                OnClock(at);
            }
        }
        m_transfers.Close("", Fault::CutOff);
    }

private:
    Sample NextChange(Sample from) const
    {
        return m_stream.NextChange(m_scl.Mask() | m_sda.Mask(), from, m_stream.Size());
    }

    // The data line changed while the clock was high.
    void OnCondition(Sample at)
    {
        // The clock pulse that leads up to a condition has counted as one bit.
        Faults faults;
        faults.AddIf(m_bitCount > 1, Fault::Framing);
        if (!m_sda.At(at))
        {
            m_transfers.Start({at, NextChange(at)}, faults);
        }
        else if (m_transfers.IsOpen())
        {
            m_transfers.Stop({m_lastClock, at}, faults);
        }
        m_bitCount = 0;
        m_lastClock = at;
    }

    void OnClock(Sample at)
    {
        m_lastClock = at;
        if (m_bitCount == 0)
            m_byteBegin = at;
        if (m_bitCount < 8)
        {
            m_byte = BitField(m_byte << 1, 0, 8) | (m_sda.At(at) ? 1 : 0);
            ++m_bitCount;
            return;
        }
        m_transfers.Byte({m_byteBegin, at}, m_byte);
        // One clock period long where there is room, so that its letter fits.
        const Sample periodEnd = at + (at - m_byteBegin) / 8;
        m_transfers.Acknowledge({at, std::min(periodEnd, m_scl.NextRise(at))}, !m_sda.At(at));
        m_bitCount = 0;
    }

    BitStream m_stream;
    Line m_scl;
    Line m_sda;
    Output& m_out;
    Transfers m_transfers;
    Sample m_lastClock = 0;
    Sample m_byteBegin = 0;
    std::uint32_t m_byte = 0;
    int m_bitCount = 0;
};

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    I2cDecoder(stream, protocol.As<I2cProtocol>(), out).Run();
}

} // namespace

const Decoder kI2cDecoder = {"I2C", kColumns, Decode};

} // namespace kiv::decoders
