// LIN: a break, the sync character, a protected identifier, then up to eight data bytes and a checksum.

#include "decoders/core/async_characters.h"
#include "decoders/core/bit_coding.h"
#include "decoders/core/decoder.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <cmath>
#include <vector>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {{"ID", 50, Tone::Address}, {"Data", 190, Tone::Data}, {"Checksum", 75, Tone::Check}};

// A receiver takes 11 low bits for a break; the longest low run inside a character is 9.
constexpr double kShortestBreakBits = 10.5;
constexpr std::uint32_t kSyncValue = 0x55;
constexpr int kIdBits = 6;
constexpr std::uint32_t kFirstDiagnosticId = 0x3C;
constexpr std::uint32_t kUserDefinedId = 0x3E;
constexpr std::size_t kLongestResponse = 9; // with the checksum

struct Header
{
    Interval breakField;
    double bitLength;
};

// The sync character has five evenly spaced falling edges, two bits apart.
std::optional<double> MeasureSync(const Line& line, Sample from)
{
    const Sample first = line.NextFall(from);
    Sample edge = line.NextFall(first);
    const auto firstSpacing = static_cast<double>(edge - first);
    for (int count = 0; count < 3; ++count)
    {
        const Sample next = line.NextFall(edge);
        if (next == line.Size() || std::abs(static_cast<double>(next - edge) - firstSpacing) > firstSpacing / 4 + 1)
            return std::nullopt;
        edge = next;
    }
    return static_cast<double>(edge - first) / 8;
}

bool HasValidParity(std::uint32_t protectedId)
{
    // P0 makes ID0, ID1, ID2 and ID4 even; P1 makes ID1, ID3, ID4 and ID5 odd.
    return !HasOddOnes(protectedId & 0b0101'0111) && HasOddOnes(protectedId & 0b1011'1010);
}

class LinDecoder
{
public:
    LinDecoder(const BitStream& stream, const LinProtocol& lin, Output& out)
        : m_lin(lin), m_line(stream, lin.line), m_out(out),
          m_fixedBitLength(lin.bitRate > 0 ? std::optional(stream.sampleRate / lin.bitRate) : std::nullopt)
    {
    }

    void Run()
    {
        if (m_fixedBitLength && !m_out.RequireBitLength(*m_fixedBitLength))
            return;
        std::optional<Header> header = FindHeader(0);
        while (header && !m_out.IsFull())
        {
            const std::optional<Header> next = FindHeader(header->breakField.end);
            DecodeFrame(*header, next ? next->breakField.begin : m_line.Size());
            header = next;
        }
    }

private:
    std::optional<Header> FindHeader(Sample from) const
    {
        Sample fall = m_line.At(from) ? m_line.NextFall(from) : from;
        for (Sample rise = m_line.NextEdge(fall); rise < m_line.Size(); rise = m_line.NextEdge(fall))
        {
            const std::optional<double> bitLength = m_fixedBitLength ? m_fixedBitLength : MeasureSync(m_line, rise);
            if (bitLength && static_cast<double>(rise - fall) >= kShortestBreakBits * *bitLength)
                return Header{{fall, rise}, *bitLength};
            fall = m_line.NextEdge(rise);
        }
        return std::nullopt;
    }

    std::vector<Character> ReadCharacters(const Header& header, Sample limit) const
    {
        std::vector<Character> characters;
        CharacterReader reader(m_line, {.bitLength = header.bitLength}, header.breakField.end);
        while (characters.size() < 2 + kLongestResponse)
        {
            const std::optional<Character> character = reader.Next();
            if (!character || character->begin >= limit || IsUnfinishedBreak(*character, limit))
                break;
            characters.push_back(*character);
        }
        return characters;
    }

    // A break so near the end of the record that no sync character confirms it.
    bool IsUnfinishedBreak(const Character& character, Sample limit) const
    {
        return limit == m_line.Size() && character.value == 0 && character.faults.Has(Fault::Framing);
    }

    void DecodeFrame(const Header& header, Sample limit)
    {
        const std::vector<Character> characters = ReadCharacters(header, limit);
        m_out.AddField(header.breakField, "Break");
        if (characters.size() < 2)
        {
            if (limit < m_line.Size())
                m_out.AddRow({header.breakField.begin, {}, Fault::Sync});
            return;
        }
        Faults faults = characters[0].faults;
        faults.AddIf(characters[0].value != kSyncValue, Fault::Sync);
        m_out.AddField(characters[0], "Sync", faults);

        const std::uint32_t protectedId = characters[1].value;
        const std::string id = HexText(BitField(protectedId, 0, kIdBits), 8);
        Faults idFaults = characters[1].faults;
        idFaults.AddIf(!HasValidParity(protectedId), Fault::Parity);
        m_out.AddField(characters[1], "ID=" + id, idFaults);
        faults.Add(idFaults);

        // Within two character times of the record's end, more may have been on its way.
        const bool mayGoOn = limit == m_line.Size() && limit - characters.back().end < 2 * characters.back().Length();
        const Response response = DecodeResponse(protectedId, std::span(characters).subspan(2), mayGoOn);
        faults.Add(response.faults);
        m_out.AddRow({header.breakField.begin, {id, response.data, response.checksum}, faults});
    }

    struct Response
    {
        std::string data;
        std::string checksum;
        Faults faults;
    };

    // Nothing on the wire gives a response's length: its last character is the checksum.
    Response DecodeResponse(std::uint32_t protectedId, std::span<const Character> characters, bool mayGoOn)
    {
        Response response;
        if (characters.empty())
        {
            response.faults = mayGoOn ? Fault::CutOff : Fault::NoResponse;
            return response;
        }
        const auto allButLast = characters.first(characters.size() - 1);
        const bool isSumRight = characters.back().value == Checksum(protectedId, allButLast);
        const bool isCutOff = mayGoOn && !isSumRight && characters.size() < kLongestResponse;

        for (const Character& byte : isCutOff ? characters : allButLast)
        {
            const std::string text = HexText(byte.value, 8);
            m_out.AddField(byte, text, byte.faults);
            AppendSpaced(response.data, text);
            response.faults.Add(byte.faults);
        }
        if (isCutOff)
        {
            response.faults.Add(Fault::CutOff);
            return response;
        }
        Faults sumFaults = characters.back().faults;
        sumFaults.AddIf(!isSumRight, Fault::Checksum);
        response.checksum = HexText(characters.back().value, 8);
        m_out.AddField(characters.back(), "CS=" + response.checksum, sumFaults);
        response.faults.Add(sumFaults);
        response.faults.Add(VersionFaults(BitField(protectedId, 0, kIdBits), allButLast.size()));
        return response;
    }

    std::uint32_t Checksum(std::uint32_t protectedId, std::span<const Character> data) const
    {
        // Diagnostic frames use the classic checksum in every version.
        const bool enhanced =
            m_lin.checksum == LinChecksum::Enhanced && BitField(protectedId, 0, kIdBits) < kFirstDiagnosticId;
        std::uint32_t sum = enhanced ? protectedId : 0;
        for (const Character& byte : data)
        {
            sum += byte.value;
            sum -= sum > 0xFF ? 0xFF : 0;
        }
        return ~sum & 0xFF;
    }

    // LIN 1.2 codes the length in the identifier's top bits; LIN 2.1 withdrew the user-defined frame.
    Faults VersionFaults(std::uint32_t id, std::size_t length) const
    {
        constexpr std::size_t kCodedLengths[] = {2, 2, 4, 8};
        const bool isVersion1 = m_lin.version != LinVersion::V2_0 && m_lin.version != LinVersion::V2_1;
        Faults faults;
        faults.AddIf(length == 0 || (isVersion1 && id < kUserDefinedId && length != kCodedLengths[id >> 4]),
                     Fault::Length);
        faults.AddIf(id > kUserDefinedId || (id == kUserDefinedId && m_lin.version == LinVersion::V2_1),
                     Fault::ReservedId);
        return faults;
    }

    LinProtocol m_lin;
    Line m_line;
    Output& m_out;
    std::optional<double> m_fixedBitLength;
};

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    LinDecoder(stream, protocol.As<LinProtocol>(), out).Run();
}

} // namespace

const Decoder kLinDecoder = {"LIN", kColumns, Decode};

} // namespace kiv::decoders
