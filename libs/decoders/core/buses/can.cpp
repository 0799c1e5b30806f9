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

// Follows the bits of a frame as a CAN controller does. The start of frame sets the bit time (hard
// synchronisation); after that only an edge from recessive to dominant that follows a recessive bit moves it, and
// by no more than the jump width. Uneven transceivers delay one kind of edge more than the other, so the edges back to
// recessive say little about the bit time.
class ControllerClock
{
public:
    ControllerClock(const Line& line, Sample startOfFrame, double bitLength)
        : m_line(line), m_bitBegin(static_cast<double>(startOfFrame)), m_bitLength(bitLength),
          m_samplePoint(std::min(bitLength / 2, bitLength - kPhaseAfterSamplePoint)),
          m_lateSamplePoint(std::max(m_samplePoint, bitLength * kLateSamplePointBits - kEdgeSeenLate)),
          m_jumpWidth(bitLength * kJumpWidthBits)
    {
    }

    // The sample point of the next bit; nothing once the record ends. Defined here, where callers see it, so that
    // what it returns stays in registers: a decoder calls it for every bit.
    std::optional<Sample> Next() { return Step(m_samplePoint); }

    // The same, late in the bit, where the transmitter's controller looks for the bits that the receivers write: they
    // reach it a propagation delay after its own, and each receiver's a different one.
    std::optional<Sample> NextLate() { return Step(m_lateSamplePoint); }

    // Where the bit that Next() will give begins.
    Sample Position() const { return std::min(SampleAt(m_bitBegin), m_line.Size()); }

private:
    // The bit begins at the first sample that shows its edge; it happened up to a sample before.
    static constexpr double kEdgeSeenLate = 0.5;
    // The sample point lies in the middle of the bit, but no later than this many samples before its end: as the
    // phase segment that a controller keeps after its sample point, this leaves room for the next edge to come early,
    // seen up to a sample late as it is. It matters only below three samples a bit, and at two it reads the first
    // sample after the edge.
    static constexpr double kPhaseAfterSamplePoint = 1.5;
    // Where the controllers of a bus of this kind commonly sample, in bits.
    static constexpr double kLateSamplePointBits = 0.875;
    // The largest correction at an edge. A quarter of a bit follows any bit rate within the bus's tolerance, while
    // an edge that is far off, a glitch or another node's, moves the clock only part of the way.
    static constexpr double kJumpWidthBits = 0.25;

    std::optional<Sample> Step(double samplePoint)
    {
        const Sample at = SampleAt(m_bitBegin + samplePoint);
        if (at >= m_line.Size())
            return std::nullopt;
        m_bitBegin += m_bitLength;
        if (m_line.At(at))
        {
            // The edge begins the next bit, early or late, up to the sample point of that bit.
            const Sample limit = std::min(SampleAt(m_bitBegin + m_samplePoint) + 1, m_line.Size());
            if (const Sample edge = m_line.NextEdge(at, limit); edge < limit)
                m_bitBegin += std::clamp(static_cast<double>(edge) - m_bitBegin, -m_jumpWidth, m_jumpWidth);
        }
        return at;
    }

    Line m_line;
    double m_bitBegin;
    double m_bitLength;
    double m_samplePoint;     // samples after the beginning of a bit
    double m_lateSamplePoint; // the same
    double m_jumpWidth;       // samples
};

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

        // The receivers write the acknowledge slot, and their bit may reach into its delimiter.
        const bool isAcknowledged = !ReadLevel(SamplePoint::Late);
        Faults ackFaults;
        ackFaults.AddIf(!isAcknowledged, Fault::NoAck);
        ackFaults.AddIf(!ReadLevel(SamplePoint::Late) || !IsEndOfFrameIntact(), Fault::Framing);
        m_acknowledge = EndField("", isAcknowledged ? "ACK" : "NAK", ackFaults);
    }

    // A receiver that rejects the frame overwrites its end with an error flag. The clock stays where it is, since
    // these bits also count as the idle time before the next frame.
    bool IsEndOfFrameIntact() const
    {
        constexpr int kCheckedBits = 6;
        ControllerClock clock = m_clock;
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

    enum class SamplePoint
    {
        Usual,
        Late
    };

    bool ReadLevel(SamplePoint point = SamplePoint::Usual)
    {
        const std::optional<Sample> at = m_isAbandoned                ? std::nullopt
                                         : point == SamplePoint::Late ? m_clock.NextLate()
                                                                      : m_clock.Next();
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
    ControllerClock m_clock;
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
