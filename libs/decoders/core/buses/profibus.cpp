// PROFIBUS: telegrams of 11-bit characters, whose start delimiter gives their layout.

#include "decoders/core/async_characters.h"
#include "decoders/core/bit_timing.h"
#include "decoders/core/decoder.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>
#include <array>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {{"Type", 50}, {"DA", 70, Tone::Address}, {"SA", 70, Tone::Address},
                               {"FC", 70},   {"Data", 220, Tone::Data}, {"FCS", 70, Tone::Check}};

constexpr int kDefaultBitRate = 9600;
constexpr std::uint32_t kEndDelimiter = 0x16;

// What a character of a telegram is.
enum class Role
{
    Start,
    Length,
    RepeatedLength,
    Destination,
    Source,
    Control,
    Data,
    Check,
    End
};
constexpr std::size_t kRoleCount = 9;

struct TelegramType
{
    std::uint32_t delimiter;
    std::string_view name;
    std::span<const Role> head;
    std::size_t dataLength; // when it has no length field
    bool hasTail;           // the frame check sequence and the end delimiter
};

using enum Role;
constexpr Role kAddressedHead[] = {Start, Destination, Source, Control};
constexpr Role kVariableHead[] = {Start, Length, RepeatedLength, Start, Destination, Source, Control};
constexpr Role kTokenHead[] = {Start, Destination, Source};
constexpr Role kBareHead[] = {Start};

constexpr std::uint32_t kVariableDelimiter = 0x68;
constexpr TelegramType kTypes[] = {
    {0x10, "SD1", kAddressedHead, 0, true}, {kVariableDelimiter, "SD2", kVariableHead, 0, true},
    {0xA2, "SD3", kAddressedHead, 8, true}, {0xDC, "SD4", kTokenHead, 0, false},
    {0xE5, "SC", kBareHead, 0, false},
};

// The length field counts both addresses and the control byte too.
constexpr std::uint32_t kCountedHeadLength = 3;
constexpr std::uint32_t kLongestLength = 249;

// Takes the characters of one telegram, checks them and writes its fields.
class Telegram
{
public:
    Telegram(const TelegramType& type, Sample begin, DataFormat format, Output& out)
        : m_type(type), m_begin(begin), m_format(format), m_out(out), m_dataLength(type.dataLength)
    {
    }

    bool IsComplete() const { return m_count == m_type.head.size() + m_dataLength + (m_type.hasTail ? 2 : 0); }

    void Add(const Character& character)
    {
        constexpr std::array<std::string_view, kRoleCount> kCaptions = {
            "", "LE=", "LEr=", "DA=", "SA=", "FC=", "", "FCS=", ""};
        const Role role = NextRole();
        ++m_count;
        Faults faults = character.faults;
        faults.Add(Accept(role, character.value));
        m_faults.Add(faults);

        const std::string value = (role == Data ? ValueText : NumberText)(character.value, 8, m_format);
        const auto index = static_cast<std::size_t>(role);
        AppendSpaced(m_cells[index], value);
        if (role == Start || role == End)
        {
            m_out.AddField(character, role == Start ? m_type.name : "ED", faults);
        }
        else
        {
            m_out.AddField(character, std::string(kCaptions[index]) + value, faults);
        }
    }

    void Finish(Faults faults)
    {
        const auto cell = [this](Role role) -> std::string_view { return m_cells[static_cast<std::size_t>(role)]; };
        faults.Add(m_faults);
        m_out.AddRow(
            {m_begin, {m_type.name, cell(Destination), cell(Source), cell(Control), cell(Data), cell(Check)}, faults});
    }

private:
    Role NextRole() const
    {
        if (m_count < m_type.head.size())
            return m_type.head[m_count];
        const std::size_t dataEnd = m_type.head.size() + m_dataLength;
        if (m_count < dataEnd)
            return Data;
        return m_count == dataEnd ? Check : End;
    }

    Faults Accept(Role role, std::uint32_t value)
    {
        Faults faults;
        switch (role)
        {
        case Start:
            faults.AddIf(value != m_type.delimiter, Fault::Framing);
            break;
        case Length:
            faults.AddIf(value <= kCountedHeadLength || value > kLongestLength, Fault::Length);
            m_dataLength = std::max(value, kCountedHeadLength) - kCountedHeadLength;
            break;
        case RepeatedLength:
            faults.AddIf(value != m_dataLength + kCountedHeadLength, Fault::Length);
            break;
        case Check:
            faults.AddIf(value != m_sum % 256, Fault::Checksum);
            break;
        case End:
            faults.AddIf(value != kEndDelimiter, Fault::Framing);
            break;
        default:
            m_sum += value;
        }
        return faults;
    }

    const TelegramType& m_type;
    Sample m_begin;
    DataFormat m_format;
    Output& m_out;
    std::size_t m_dataLength;
    std::size_t m_count = 0;
    std::uint32_t m_sum = 0;
    std::array<std::string, kRoleCount> m_cells;
    Faults m_faults;
};

class ProfibusDecoder
{
public:
    ProfibusDecoder(const Line& line, const CharacterFormat& format, DataFormat dataFormat, Output& out)
        : m_reader(line, format, FindCharacterBoundary(line, format)), m_next(m_reader.Next()),
          m_shortestPause(SampleAt(format.Length() / 2)), m_size(line.Size()), m_format(dataFormat), m_out(out)
    {
    }

    void Run()
    {
        // Without a pause before it, the first character may be the middle of a telegram.
        if (m_next && m_next->begin < m_shortestPause && TypeOf(*m_next) == nullptr)
            SkipToPause();
        while (m_next && !m_out.IsFull())
        {
            const Sample begin = m_next->begin;
            if (const TelegramType* type = TypeOf(*m_next))
            {
                ReadTelegram(Telegram(*type, begin, m_format, m_out));
            }
            else
            {
                SkipToPause();
                m_out.AddField({begin, m_lastEnd}, "", Fault::Framing);
                m_out.AddNote(begin, "Unknown start delimiter");
            }
        }
    }

private:
    static const TelegramType* TypeOf(const Character& first)
    {
        const auto* type = std::ranges::find(kTypes, first.value, &TelegramType::delimiter);
        return type == std::end(kTypes) ? nullptr : type;
    }

    Character Take()
    {
        const Character character = *m_next;
        m_lastEnd = character.end;
        m_next = m_reader.Next();
        return character;
    }

    // The characters of a telegram follow each other without a pause.
    bool GoesOn() const { return m_next && m_next->begin - m_lastEnd < m_shortestPause; }

    void SkipToPause()
    {
        do
        {
            Take();
        } while (GoesOn());
    }

    void ReadTelegram(Telegram telegram)
    {
        do
        {
            telegram.Add(Take());
        } while (!telegram.IsComplete() && GoesOn());

        const bool endsWithRecord = !m_next && m_size - m_lastEnd < 3 * m_shortestPause;
        Faults faults;
        faults.AddIf(!telegram.IsComplete(), endsWithRecord ? Fault::CutOff : Fault::Length);
        telegram.Finish(faults);
    }

    CharacterReader m_reader;
    std::optional<Character> m_next;
    Sample m_shortestPause;
    Sample m_size;
    DataFormat m_format;
    Output& m_out;
    Sample m_lastEnd = 0;
};

// The pause between telegrams is longer than any run inside a character.
bool IdlesHigh(const Line& line)
{
    constexpr int kPulsesCompared = 4096;
    Interval longest;
    Sample begin = 0;
    for (int count = 0; count < kPulsesCompared && begin < line.Size(); ++count)
    {
        const Interval pulse{begin, line.NextEdge(begin)};
        longest = std::ranges::max(longest, pulse, {}, &Interval::Length);
        begin = pulse.end;
    }
    return line.At(longest.begin);
}

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    const auto profibus = protocol.As<ProfibusProtocol>();
    Line line(stream, profibus.line);
    CharacterFormat format{.bitLength = stream.sampleRate / (profibus.bitRate > 0 ? profibus.bitRate : kDefaultBitRate),
                           .parity = UartParity::Even,
                           .msbFirst = profibus.msbFirst != 0};
    if (profibus.autoDetect != 0)
    {
        line = IdlesHigh(line) ? line : line.Inverted();
        format.bitLength = MeasureBitLength(line).value_or(format.bitLength);
    }
    if (out.RequireBitLength(format.bitLength))
        ProfibusDecoder(line, format, profibus.format, out).Run();
}

} // namespace

const Decoder kProfibusDecoder = {"ProfiBus", kColumns, Decode};

} // namespace kiv::decoders
