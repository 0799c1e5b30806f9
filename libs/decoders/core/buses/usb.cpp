// USB 1.1 at low and full speed: token, data and handshake packets.

#include "decoders/core/bit_coding.h"
#include "decoders/core/bit_timing.h"
#include "decoders/core/decoder.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {{"PID", 60},   {"Address", 70, Tone::Address}, {"Endpoint", 70, Tone::Address},
                               {"Frame", 55}, {"Data", 250, Tone::Data},      {"CRC", 55, Tone::Check}};

constexpr double kFullSpeedRate = 12e6;
constexpr double kLowSpeedRate = 1.5e6;
constexpr std::uint8_t kSyncByte = 0x80;
constexpr int kLongestRunOfOnes = 6;
constexpr std::size_t kLongestPacket = 1027; // sync, PID, 1023 bytes of data and the CRC

enum class Shape
{
    Token,
    StartOfFrame,
    Data,
    Handshake,
    Preamble
};

struct PacketType
{
    std::uint8_t pid; // with its check bits
    std::string_view name;
    Shape shape;
    UsbMarkedPid mark;
};

constexpr PacketType kTypes[] = {
    {0xA5, "SOF", Shape::StartOfFrame, UsbMarkedPid::Sof},  {0x2D, "SETUP", Shape::Token, UsbMarkedPid::Setup},
    {0x69, "IN", Shape::Token, UsbMarkedPid::In},           {0xE1, "OUT", Shape::Token, UsbMarkedPid::Out},
    {0xC3, "DATA0", Shape::Data, UsbMarkedPid::Data0},      {0x4B, "DATA1", Shape::Data, UsbMarkedPid::Data1},
    {0xD2, "ACK", Shape::Handshake, UsbMarkedPid::Ack},     {0x5A, "NAK", Shape::Handshake, UsbMarkedPid::Nak},
    {0x1E, "STALL", Shape::Handshake, UsbMarkedPid::Stall}, {0x3C, "PRE", Shape::Preamble, UsbMarkedPid::Pre},
};

struct Byte : Interval
{
    std::uint8_t value = 0;
};

struct Packet : Interval
{
    std::vector<Byte> bytes; // the sync byte first
    Faults faults;
};

// The two wires, by the state in which each is high. Both are low at the end of a packet.
struct Wires
{
    Line j;
    Line k;
};

// Null when the packet has no valid identifier.
const PacketType* TypeOf(const Packet& packet)
{
    if (packet.bytes.size() < 2)
        return nullptr;
    const auto* type = std::ranges::find(kTypes, packet.bytes[1].value, &PacketType::pid);
    return type == std::end(kTypes) ? nullptr : type;
}

// A preamble is over after its identifier, without the usual end.
bool IsPreamble(const Packet& packet)
{
    const PacketType* type = packet.bytes.size() == 2 ? TypeOf(packet) : nullptr;
    return type != nullptr && type->shape == Shape::Preamble;
}

// Undoes the NRZI coding and the bit stuffing, up to the end of the packet.
Packet ReadPacket(const Wires& wires, Sample start, double bitLength)
{
    Packet packet;
    packet.begin = start;
    BitClock clock(wires.k, start, bitLength);
    Destuffer destuffer(kLongestRunOfOnes, Destuffer::Runs::OfOnes);
    Byte byte{{start, start}};
    int bitCount = 0;
    bool wasK = false;
    while (!packet.faults.Any() && !IsPreamble(packet))
    {
        const std::optional<Sample> at = clock.Next();
        if (!at)
        {
            packet.faults.Add(Fault::CutOff);
            break;
        }
        const bool isK = wires.k.At(*at);
        if (!isK && !wires.j.At(*at))
        {
            // A hub may stretch the last bit into one more.
            packet.faults.AddIf(bitCount > 1, Fault::Framing);
            break;
        }
        const bool bit = isK == std::exchange(wasK, isK);
        const Destuffer::Verdict verdict = destuffer.Accept(bit);
        packet.faults.AddIf(verdict == Destuffer::Verdict::Violation, Fault::Stuffing);
        if (verdict != Destuffer::Verdict::Data)
            continue;
        byte.value = static_cast<std::uint8_t>((byte.value >> 1) | (bit ? 0x80 : 0));
        if (++bitCount == 8)
        {
            byte.end = clock.Position();
            packet.bytes.push_back(byte);
            byte.begin = byte.end;
            bitCount = 0;
            packet.faults.AddIf(packet.bytes[0].value != kSyncByte, Fault::Sync);
            packet.faults.AddIf(packet.bytes.size() > kLongestPacket, Fault::Length);
        }
    }
    packet.end = clock.Position();
    return packet;
}

// A packet's bytes, its CRC included, leave a fixed remainder.
bool HasValidCrc(std::span<const Byte> body, Shape shape)
{
    Crc crc = shape == Shape::Data ? Crc(16, 0x8005, 0xFFFF) : Crc(5, 0x05, 0x1F);
    for (const Byte& byte : body)
        crc.AddLsbFirst(byte.value);
    return crc.Value() == (shape == Shape::Data ? 0x800D : 0x0C);
}

// What is wrong with a packet, on the wire or in its contents.
Faults Check(const Packet& packet, const PacketType* type)
{
    Faults faults = packet.faults;
    if (faults.Any())
        return faults;
    if (type == nullptr)
    {
        return packet.bytes.empty() ? Fault::Sync : Fault::Pid;
    }
    const auto body = std::span(packet.bytes).subspan(2);
    if (type->shape == Shape::Handshake || type->shape == Shape::Preamble)
    {
        faults.AddIf(!body.empty(), Fault::Length);
    }
    else if (body.size() < 2 || (body.size() > 2 && type->shape != Shape::Data))
    {
        faults.Add(Fault::Length);
    }
    else
    {
        faults.AddIf(!HasValidCrc(body, type->shape), Fault::Crc);
    }
    return faults;
}

// Writes the fields and rows of one packet whose type is known.
class PacketWriter
{
public:
    PacketWriter(const Packet& packet, const PacketType& type, Faults faults, const UsbProtocol& usb, Output& out)
        : m_packet(packet), m_type(type), m_body(std::span(packet.bytes).subspan(2)), m_faults(faults), m_usb(usb),
          m_out(out)
    {
    }

    void Write()
    {
        const bool hasCrc = m_body.size() >= 2 && (!m_faults.Any() || m_faults.Has(Fault::Crc));
        m_out.AddField(m_packet.bytes[0], "SYNC");
        m_out.AddField(m_packet.bytes[1], m_type.name, hasCrc ? Faults() : m_faults);
        if (m_type.shape == Shape::Data)
        {
            WriteData(hasCrc);
        }
        else if (hasCrc)
        {
            WriteToken();
        }
        else
        {
            AddRow({m_packet.begin, {m_type.name}, m_faults});
        }
    }

private:
    std::uint32_t LastTwoBytes() const { return m_body[m_body.size() - 2].value | (m_body.back().value << 8); }

    void WriteToken()
    {
        const std::uint32_t bits = LastTwoBytes();
        const auto bitsFrom = [this](int first, int end) {
            const Sample length = m_body[1].end - m_body[0].begin;
            return Interval{m_body[0].begin + length * first / 16, m_body[0].begin + length * end / 16};
        };
        const std::string crc = HexText(BitField(bits, 11, 5), 5);
        if (m_type.shape == Shape::StartOfFrame)
        {
            const std::string frame = std::to_string(BitField(bits, 0, 11));
            m_out.AddField(bitsFrom(0, 11), "F=" + frame);
            AddRow({m_packet.begin, {m_type.name, "", "", frame, "", crc}, m_faults});
        }
        else
        {
            const std::string address = std::to_string(BitField(bits, 0, 7));
            const std::string endpoint = std::to_string(BitField(bits, 7, 4));
            m_out.AddField(bitsFrom(0, 7), "A=" + address);
            m_out.AddField(bitsFrom(7, 11), "EP=" + endpoint);
            AddRow({m_packet.begin, {m_type.name, address, endpoint, "", "", crc}, m_faults});
        }
        m_out.AddField(bitsFrom(11, 16), "C=" + crc, m_faults);
    }

    // Data beyond the chosen number of bytes goes on in further rows; the last one has the CRC and the status.
    void WriteData(bool hasCrc)
    {
        const std::size_t bytesPerRow = m_usb.reportFormat == UsbReportFormat::Bytes16 ? 16 : 8;
        const auto data = m_body.first(m_body.size() - (hasCrc ? 2 : 0));
        Sample rowAt = m_packet.begin;
        std::string_view name = m_type.name;
        std::string cell;
        for (std::size_t index = 0; index < data.size(); ++index)
        {
            if (index > 0 && index % bytesPerRow == 0)
            {
                AddRow({rowAt, {std::exchange(name, {}), "", "", "", std::exchange(cell, {})}});
                rowAt = data[index].begin;
            }
            const std::string text = ValueText(data[index].value, 8, m_usb.format);
            m_out.AddField(data[index], text);
            AppendSpaced(cell, text);
        }
        const std::string crc = hasCrc ? HexText(LastTwoBytes(), 16) : "";
        if (hasCrc)
            m_out.AddField({m_body[data.size()].begin, m_body.back().end}, "C=" + crc, m_faults);
        AddRow({rowAt, {name, "", "", "", cell, crc}, m_faults});
    }

    void AddRow(Row row)
    {
        row.marked = m_type.mark == m_usb.markedPid;
        m_out.AddRow(row);
    }

    const Packet& m_packet;
    const PacketType& m_type;
    std::span<const Byte> m_body;
    Faults m_faults;
    const UsbProtocol& m_usb;
    Output& m_out;
};

// The longest of a line's first high pulses during which the other line is low.
Sample LongestHighAlone(const Line& line, const Line& other)
{
    constexpr int kPulsesCompared = 8192;
    Sample longest = 0;
    Sample begin = 0;
    for (int count = 0; count < kPulsesCompared && begin < line.Size(); ++count)
    {
        const Sample end = line.NextEdge(begin);
        if (line.At(begin) && !other.At((begin + end) / 2))
            longest = std::max(longest, end - begin);
        begin = end;
    }
    return longest;
}

// The bus idles in J, which is D+ high at full speed and D- high at low speed.
bool IsFullSpeed(const UsbProtocol& usb, const Line& dPlus, const Line& dMinus)
{
    if (usb.speed == UsbSpeed::Low || usb.speed == UsbSpeed::Full)
        return usb.speed == UsbSpeed::Full;
    return LongestHighAlone(dPlus, dMinus) >= LongestHighAlone(dMinus, dPlus);
}

// Whether the line has been in J for longer than it can be inside a packet.
bool FollowsIdle(const Wires& wires, Sample start, double bitLength)
{
    const Sample idleFrom = start - SampleAt((kLongestRunOfOnes + 2) * bitLength);
    return idleFrom >= 0 && !wires.k.At(idleFrom) && wires.k.NextEdge(idleFrom) == start;
}

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    const auto usb = protocol.As<UsbProtocol>();
    const Line dPlus(stream, usb.dPlusLine);
    const Line dMinus(stream, usb.dMinusLine);
    const bool isFullSpeed = IsFullSpeed(usb, dPlus, dMinus);
    const Wires wires = isFullSpeed ? Wires{dPlus, dMinus} : Wires{dMinus, dPlus};
    const double lowSpeedBit = stream.sampleRate / kLowSpeedRate;
    const double busBit = isFullSpeed ? stream.sampleRate / kFullSpeedRate : lowSpeedBit;
    if (!out.RequireBitLength(busBit))
        return;

    // Inside a packet that was cut off or is broken, every K looks like a start: only a flawless packet counts there.
    bool isInStep = false;
    Sample from = 0;
    for (Sample start = wires.k.NextRise(0); start < stream.Size() && !out.IsFull(); start = wires.k.NextRise(from))
    {
        const auto firstK = static_cast<double>(wires.k.NextEdge(start) - start);
        if (firstK < busBit / 2)
        {
            from = start;
            continue;
        }
        // A full-speed bus also carries the slow packets for devices behind a hub.
        const double bitLength = firstK > 0.8 * lowSpeedBit ? lowSpeedBit : busBit;
        const Packet packet = ReadPacket(wires, start, bitLength);
        const PacketType* type = TypeOf(packet);
        const Faults faults = Check(packet, type);
        if (faults.Any() && !isInStep && !FollowsIdle(wires, start, bitLength))
        {
            from = packet.bytes.size() >= 2 ? packet.end - 1 : start;
            continue;
        }
        if (type != nullptr)
        {
            PacketWriter(packet, *type, faults, usb, out).Write();
        }
        else if (faults.AnyOnTheBus())
        {
            out.AddField(packet, "", faults);
            out.AddRow({start, {}, faults});
        }
        isInStep = !packet.faults.Any();
        from = std::max(start, packet.end - 1);
    }
}

} // namespace

const Decoder kUsbDecoder = {"USB 1.1", kColumns, Decode};

} // namespace kiv::decoders
