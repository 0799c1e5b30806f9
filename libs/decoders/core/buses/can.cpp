// CAN 2.0A and 2.0B: data and remote frames. On the line, 1 is recessive.

#include "decoders/core/bit_coding.h"
#include "decoders/core/bit_timing.h"
#include "decoders/core/decoder.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>
#include <vector>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {
    {"Frame", 100}, {"ID", 80, Tone::Address}, {"DLC", 40}, {"Data", 190, Tone::Data}, {"CRC", 55, Tone::Check},
    {"ACK", 45}};

constexpr int kBaseIdBits = 11;
constexpr int kIdExtensionBits = 18;
constexpr int kCrcBits = 15;
constexpr std::uint32_t kCrcPolynomial = 0x4599;
constexpr int kLongestRun = 5;
constexpr std::uint32_t kMostDataBytes = 8;

// Longer than any recessive run inside a frame, and shorter than the pause between two.
constexpr double kIdleBits = 7.5;

// Reads one frame. After a stuffing error or the end of the record, whatever follows is left out.
class Frame
{
public:
    Frame(const Line& line, Sample start, double bitLength, bool isStuffed)
        : m_line(line), m_clock(line, start, bitLength), m_start(start), m_fieldBegin(start), m_isStuffed(isStuffed)
    {
        const std::uint32_t byteCount = ReadArbitrationAndControl();
        for (std::uint32_t index = 0; index < byteCount; ++index)
            AppendSpaced(m_data, EndField("D=", HexText(Read(8), 8)));
        ReadCrcAndAcknowledge();
    }

    Faults FaultsFound() const { return m_faults; }
    Sample End() const { return m_clock.Position(); }

    void WriteTo(Output& out) const
    {
        for (const Field& field : m_fields)
            out.AddField(field.where, field.text, field.faults);
        if (m_faults.Has(Fault::Stuffing))
        {
            out.AddField({m_fieldBegin, End()}, "", Fault::Stuffing);
        }
        if (!m_id.empty() || m_faults.AnyOnTheBus())
            out.AddRow({m_start, {m_kind, m_id, m_length, m_data, m_crcText, m_acknowledge}, m_faults});
    }

private:
    struct Field
    {
        Interval where;
        std::string text;
        Faults faults;
    };

    // Returns the number of data bytes that follow.
    std::uint32_t ReadArbitrationAndControl()
    {
        Read(1); // start of frame
        std::uint32_t id = Read(kBaseIdBits);
        bool isRemote = Read(1) != 0;
        const bool isExtended = Read(1) != 0;
        if (isExtended)
        {
            id = (id << kIdExtensionBits) | Read(kIdExtensionBits);
            isRemote = Read(1) != 0;
            Read(1); // r1
        }
        m_id = EndField("ID=", HexText(id, kBaseIdBits + (isExtended ? kIdExtensionBits : 0)));
        if (!m_isAbandoned)
            m_kind = std::string(isExtended ? "Ext. " : "") + (isRemote ? "Remote" : "Data");

        Read(1); // r0
        const std::uint32_t length = Read(4);
        m_length = EndField(isRemote ? "RTR L=" : "L=", std::to_string(length));
        return isRemote ? 0 : std::min(length, kMostDataBytes);
    }

    void ReadCrcAndAcknowledge()
    {
        const std::uint32_t expected = m_crc.Value();
        const std::uint32_t crc = Read(kCrcBits);
        if (m_isStuffed && m_destuffer.IsStuffBitDue())
            SkipStuffBit();
        Faults crcFaults;
        crcFaults.AddIf(crc != expected, Fault::Crc);
        crcFaults.AddIf(!ReadLevel(), Fault::Framing); // the delimiter
        m_crcText = EndField("C=", HexText(crc, kCrcBits), crcFaults);

        const bool isAcknowledged = !ReadLevel();
        Faults ackFaults;
        ackFaults.AddIf(!isAcknowledged, Fault::NoAck);
        ackFaults.AddIf(!ReadLevel() || !IsEndOfFrameIntact(), Fault::Framing);
        m_acknowledge = EndField("", isAcknowledged ? "ACK" : "NAK", ackFaults);
    }

    // A receiver that rejects the frame overwrites its end with an error flag. The clock stays where it is, since
    // these bits also count as the idle time before the next frame.
    bool IsEndOfFrameIntact() const
    {
        constexpr int kCheckedBits = 6;
        BitClock clock = m_clock;
        for (int bit = 0; bit < kCheckedBits; ++bit)
        {
            if (const std::optional<Sample> at = clock.Next(); at && !m_line.At(*at))
                return false;
        }
        return true;
    }

    // Closes the field read since the last one. Returns its value, or nothing when it was not read whole.
    std::string EndField(std::string_view caption, const std::string& value, Faults faults = {})
    {
        if (m_isAbandoned)
            return {};
        m_fields.push_back({{m_fieldBegin, End()}, std::string(caption) + value, faults});
        m_fieldBegin = End();
        m_faults.Add(faults);
        return value;
    }

    std::uint32_t Read(int bits)
    {
        std::uint32_t value = 0;
        for (int index = 0; index < bits && !m_isAbandoned; ++index)
        {
            if (m_isStuffed && m_destuffer.IsStuffBitDue())
                SkipStuffBit();
            const bool bit = ReadLevel();
            m_destuffer.Accept(bit);
            m_crc.Add(bit);
            value = (value << 1) | (bit ? 1 : 0);
        }
        return value;
    }

    void SkipStuffBit()
    {
        if (m_destuffer.Accept(ReadLevel()) == Destuffer::Verdict::Violation)
            Abandon(Fault::Stuffing);
    }

    bool ReadLevel()
    {
        const std::optional<Sample> at = m_isAbandoned ? std::nullopt : m_clock.Next();
        if (!at)
            Abandon(Fault::CutOff);
        return !at || m_line.At(*at);
    }

    void Abandon(Fault reason)
    {
        m_faults.AddIf(!m_isAbandoned, reason);
        m_isAbandoned = true;
    }

    Line m_line;
    BitClock m_clock;
    Sample m_start;
    Sample m_fieldBegin;
    bool m_isStuffed;
    Destuffer m_destuffer{kLongestRun, Destuffer::Runs::OfEitherLevel};
    Crc m_crc{kCrcBits, kCrcPolynomial, 0};
    bool m_isAbandoned = false;
    Faults m_faults;
    std::vector<Field> m_fields;
    std::string m_kind;
    std::string m_id;
    std::string m_length;
    std::string m_data;
    std::string m_crcText;
    std::string m_acknowledge;
};

// The first falling edge after `from` that ends an idle time and is no glitch. The idle time counts from `from`
// at the earliest.
Sample NextStartOfFrame(const Line& line, Sample from, double bitLength)
{
    Sample rise = from < line.Size() && line.At(from) ? from : line.NextEdge(from);
    for (Sample fall = line.NextEdge(rise); fall < line.Size();)
    {
        const Sample nextRise = line.NextEdge(fall);
        const bool isGlitch = static_cast<double>(nextRise - fall) < bitLength / 4;
        if (!isGlitch && static_cast<double>(fall - rise) >= kIdleBits * bitLength)
            return fall;
        rise = isGlitch ? rise : nextRise;
        fall = line.NextEdge(nextRise);
    }
    return line.Size();
}

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    const auto can = protocol.As<CanProtocol>();
    const Line line(stream, can.line);
    const std::optional<double> bitLength = can.bitRate > 0 ? stream.sampleRate / can.bitRate : MeasureBitLength(line);
    if (!bitLength || !out.RequireBitLength(*bitLength))
        return;
    const auto frameAt = [&](Sample start) { return Frame(line, start, *bitLength, can.noBitStuffing == 0); };

    // Too near the record's beginning to show its idle time, a frame still proves itself by its CRC.
    Sample start = NextStartOfFrame(line, 0, *bitLength);
    if (const Sample first = line.NextFall(0); first < start)
    {
        const Faults faults = frameAt(first).FaultsFound();
        if (!faults.Has(Fault::Crc) && !faults.Has(Fault::Stuffing) && !faults.Has(Fault::CutOff))
            start = first;
    }
    while (start < line.Size() && !out.IsFull())
    {
        const Frame frame = frameAt(start);
        frame.WriteTo(out);
        start = NextStartOfFrame(line, frame.End(), *bitLength);
    }
}

} // namespace

// The overlay colours the fields of a bus whose name begins with "CAN ".
const Decoder kCanDecoder = {"CAN Bus", kColumns, Decode};

} // namespace kiv::decoders
