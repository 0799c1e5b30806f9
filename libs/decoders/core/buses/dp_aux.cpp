// DisplayPort AUX: requests and replies of Manchester bytes at about 1 Mbit/s. Each begins with a run of zeros, and
// its bytes lie between two marks of two bits high and two bits low.

#include "decoders/core/bit_coding.h"
#include "decoders/core/decoder.h"
#include "decoders/core/manchester.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {
    {"Type", 65}, {"Command", 135}, {"Address", 85, Tone::Address}, {"Length", 55}, {"Data", 220, Tone::Data}};

constexpr double kNominalBitRate = 1e6;
constexpr int kFewestSyncPulses = 8;
constexpr double kMarkBits = 2;
constexpr std::size_t kLongestMessage = 20; // command, address, length and 16 bytes
constexpr std::size_t kAddressedLength = 3; // the command with its 20-bit address
constexpr double kReplyTimeoutUs = 400;

// By the four command bits.
constexpr std::array<std::string_view, 16> kRequests = {"I2C Write",     "I2C Read",     "I2C Status",     "",
                                                        "I2C Write MOT", "I2C Read MOT", "I2C Status MOT", "",
                                                        "Native Write",  "Native Read"};
constexpr std::array<std::string_view, 16> kReplies = {"ACK", "NACK", "DEFER", "", "I2C NACK", "", "", "", "I2C DEFER"};

struct Byte : Interval
{
    std::uint32_t value = 0;
};

struct Message : Interval
{
    std::uint32_t CommandBits() const { return bytes[0].value >> 4; }

    Sample dataBegin = 0;
    std::vector<Byte> bytes;
    Faults faults;
};

// Reads the bytes behind the mark whose falling edge is at `markMiddle`, and the closing mark.
void ReadBytes(const BipolarLine& line, Sample markMiddle, double bitLength, Message& message)
{
    ManchesterReader reader(line, static_cast<double>(markMiddle) + kMarkBits * bitLength, bitLength);
    message.dataBegin = reader.Position();
    Sample byteBegin = message.dataBegin;
    for (auto value = reader.Read(8); value && message.bytes.size() <= kLongestMessage; value = reader.Read(8))
    {
        message.bytes.push_back({{byteBegin, reader.Position()}, *value});
        byteBegin = reader.Position();
    }
    const Sample markEnd = SampleAt(reader.Time() + kMarkBits * bitLength);
    message.end = std::min(markEnd, line.Size());
    if (markEnd >= line.Size())
    {
        message.faults.Add(Fault::CutOff);
    }
    else if (message.bytes.size() > kLongestMessage)
    {
        message.faults.Add(Fault::Length);
    }
    else
    {
        const bool endsOnMark =
            reader.Position() == byteBegin && line.At(SampleAt(reader.Time() + 1.5 * bitLength)) == Level::Positive;
        message.faults.AddIf(!endsOnMark || message.bytes.empty(), Fault::Coding);
    }
}

// The next message after `from`. Its run of zeros gives its bit rate, which may be 20 per cent off.
std::optional<Message> NextMessage(const BipolarLine& line, Sample from, double nominalBit)
{
    Sample runBegin = from;
    int runPulses = 0;
    for (auto pulse = line.NextPulse(from); pulse; pulse = line.NextPulse(pulse->end))
    {
        const double bits = static_cast<double>(pulse->Length()) / nominalBit;
        if (bits > 0.2 && bits < 0.78)
        {
            ++runPulses;
            continue;
        }
        if (runPulses >= kFewestSyncPulses && pulse->level == Level::Positive && bits > 1.5 && bits < 3.3)
        {
            Message message;
            message.begin = runBegin;
            ReadBytes(line, pulse->end, 2 * static_cast<double>(pulse->begin - runBegin) / runPulses, message);
            return message;
        }
        runBegin = pulse->end;
        runPulses = 0;
    }
    return std::nullopt;
}

// A request gives a length unless it is an address alone, and only a write carries data.
bool HasRequestLength(const Message& message)
{
    const std::size_t size = message.bytes.size();
    if (size <= kAddressedLength)
        return size == kAddressedLength;
    const bool writes = BitField(message.CommandBits(), 0, 2) == 0;
    return size == kAddressedLength + 1 + (writes ? message.bytes[kAddressedLength].value + 1 : 0);
}

class MessageWriter
{
public:
    MessageWriter(DataFormat format, Output& out) : m_format(format), m_out(out) {}

    void WriteRequest(const Message& message)
    {
        const auto& bytes = message.bytes;
        Faults faults = message.faults;
        faults.AddIf(!faults.Any() && !HasRequestLength(message), Fault::Length);
        const Sample addressBegin = (bytes[0].begin + bytes[0].end) / 2;
        const std::string command = WriteCommand(message, kRequests, addressBegin, faults);

        std::string address;
        std::string length;
        if (bytes.size() >= kAddressedLength)
        {
            const std::uint32_t value = BitField(bytes[0].value, 0, 4) << 16 | bytes[1].value << 8 | bytes[2].value;
            address = NumberText(value, 20, m_format);
            m_out.AddField({addressBegin, bytes[2].end}, "A=" + address);
        }
        if (bytes.size() > kAddressedLength)
        {
            length = std::to_string(bytes[kAddressedLength].value + 1);
            m_out.AddField(bytes[kAddressedLength], "L=" + length);
        }
        const std::string data = WriteData(message, kAddressedLength + 1);
        m_out.AddRow({message.begin, {"Request", command, address, length, data}, faults});
    }

    void WriteReply(const Message& message)
    {
        const std::string command = WriteCommand(message, kReplies, message.bytes[0].end, message.faults);
        const std::string data = WriteData(message, 1);
        m_out.AddRow({message.begin, {"Reply", command, "", "", data}, message.faults});
    }

private:
    std::string WriteCommand(const Message& message, std::span<const std::string_view> names, Sample end, Faults faults)
    {
        const std::string_view name = names[message.CommandBits()];
        std::string text = name.empty() ? "Reserved " + BinaryText(message.CommandBits(), 4) : std::string(name);
        m_out.AddField({message.begin, message.dataBegin}, "SYNC");
        m_out.AddField({message.dataBegin, end}, text, faults);
        return text;
    }

    std::string WriteData(const Message& message, std::size_t first)
    {
        std::string cell;
        for (std::size_t index = first; index < message.bytes.size(); ++index)
        {
            const std::string text = ValueText(message.bytes[index].value, 8, m_format);
            m_out.AddField(message.bytes[index], text);
            AppendSpaced(cell, text);
        }
        return cell;
    }

    DataFormat m_format;
    Output& m_out;
};

// Nothing on the wire gives the direction. A reply begins with a reply code and four zeros; where a request could
// too, it is a reply if one is due or if its length fits no request.
bool IsReply(const Message& message, bool isReplyDue)
{
    const bool couldBe = BitField(message.bytes[0].value, 0, 4) == 0 && !kReplies[message.CommandBits()].empty();
    const bool carriesData = message.bytes.size() > 2; // beyond the count of a partial write, only an ACK does
    return couldBe && (!carriesData || message.CommandBits() == 0) &&
           (isReplyDue || (!HasRequestLength(message) && !message.faults.Any()));
}

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    const double nominalBit = stream.sampleRate / kNominalBitRate;
    if (!out.RequireBitLength(nominalBit / 2))
        return;
    const BipolarLine line(stream, 0, 0);
    MessageWriter writer(protocol.As<DpAuxProtocol>().format, out);
    Sample replyDueUntil = 0;
    for (auto message = NextMessage(line, 0, nominalBit); message && !out.IsFull();
         message = NextMessage(line, message->end, nominalBit))
    {
        if (message->bytes.empty())
        {
            out.AddField(*message, "SYNC", message->faults);
            out.AddRow({message->begin, {}, message->faults});
        }
        else if (IsReply(*message, message->begin < replyDueUntil))
        {
            writer.WriteReply(*message);
            replyDueUntil = 0;
        }
        else
        {
            writer.WriteRequest(*message);
            replyDueUntil = message->end + SampleAt(kReplyTimeoutUs * stream.sampleRate / 1e6);
        }
    }
}

} // namespace

const Decoder kDpAuxDecoder = {"DP-Aux", kColumns, Decode};

} // namespace kiv::decoders
