// MIL-STD-1553: words of a three-bit sync, 16 Manchester bits and odd parity, at 1 Mbit/s. Command and status words
// have the same sync; only their place in a message tells them apart.

#include "decoders/core/bit_coding.h"
#include "decoders/core/bit_timing.h"
#include "decoders/core/decoder.h"
#include "decoders/core/manchester.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>
#include <deque>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {{"Bus", 40},
                               {"Word", 72},
                               {"RT", 40, Tone::Address},
                               {"T/R", 40},
                               {"Subaddress", 85, Tone::Address},
                               {"Count / Mode", 95},
                               {"Value", 115, Tone::Data},
                               {"Flags", 70}};

constexpr double kBitRate = 1e6;
constexpr int kPayloadBits = 17; // with the parity bit
constexpr double kHalfSyncBits = 1.5;

// Each half of a sync is longer than this, and no pulse of Manchester data is.
constexpr double kSyncPulseBits = 1.22;

// A controller waits this long for a status word.
constexpr double kNoResponseUs = 14;
constexpr std::uint32_t kBroadcastAddress = 31;

struct Word : Interval
{
    bool isData = false;
    std::uint32_t value = 0;
    Faults faults;
    // Gaps are measured from the middle of a parity bit to the middle of the next sync.
    double syncMiddle = 0;
    double parityMiddle = 0;
};

// Finds the words on the line.
class WordReader
{
public:
    WordReader(const BipolarLine& line, double bitLength, int toleranceIndex)
        : m_line(line), m_bitLength(bitLength), m_toleranceIndex(toleranceIndex)
    {
    }

    std::optional<Word> Next()
    {
        std::optional<Pulse> first = m_line.NextPulse(m_from);
        while (first)
        {
            const std::optional<Pulse> second = m_line.NextPulse(first->end);
            if (second && IsSync(*first, *second))
            {
                m_from = second->end;
                return ReadWord(static_cast<double>(first->end + second->begin) / 2, first->level == Level::Negative);
            }
            first = second;
        }
        return std::nullopt;
    }

private:
    bool IsSync(const Pulse& first, const Pulse& second) const
    {
        // The time that the crossing spends between the thresholds is missing from each pulse.
        const Sample crossing = second.begin - first.end;
        const auto isLong = [&](const Pulse& pulse) {
            return static_cast<double>(pulse.Length() + crossing) > kSyncPulseBits * m_bitLength;
        };
        return first.level != second.level && static_cast<double>(crossing) < m_bitLength / 2 && isLong(first) &&
               isLong(second);
    }

    // Nothing when the record ends inside the word.
    std::optional<Word> ReadWord(double syncMiddle, bool isData)
    {
        Word word;
        word.begin = std::max<Sample>(SampleAt(syncMiddle - kHalfSyncBits * m_bitLength), 0);
        word.isData = isData;
        word.syncMiddle = syncMiddle;

        // The widest tolerance goes beyond what the bit clock can follow from the nominal rate.
        for (const double stretch : {1.0, 1.15, 0.87})
        {
            const double bitLength = m_bitLength * stretch;
            ManchesterReader reader(m_line, syncMiddle + kHalfSyncBits * bitLength, bitLength);
            if (const std::optional<std::uint32_t> payload = reader.Read(kPayloadBits))
            {
                word.value = *payload >> 1;
                word.end = reader.Position();
                word.parityMiddle = reader.Time() - bitLength / 2;
                const double measured = (word.parityMiddle - syncMiddle) / (kHalfSyncBits + kPayloadBits - 0.5);
                word.faults.AddIf(!HasOddOnes(*payload), Fault::Parity);
                word.faults.AddIf(!IsRateWithinTolerance(measured, m_bitLength, m_toleranceIndex), Fault::BitRate);
                m_from = std::max(m_from, SampleAt(word.parityMiddle));
                return word;
            }
            if (reader.IsCutOff())
                return std::nullopt;
        }
        word.parityMiddle = syncMiddle + (kHalfSyncBits + kPayloadBits - 0.5) * m_bitLength;
        word.end = std::min(SampleAt(word.parityMiddle), m_line.Size());
        word.faults.Add(Fault::Coding);
        return word;
    }

    BipolarLine m_line;
    double m_bitLength;
    int m_toleranceIndex;
    Sample m_from = 0;
};

struct Command
{
    explicit Command(std::uint32_t word)
        : terminal(BitField(word, 11, 5)), transmits(BitField(word, 10, 1) != 0), subaddress(BitField(word, 5, 5)),
          count(BitField(word, 0, 5))
    {
    }

    bool IsModeCode() const { return subaddress == 0 || subaddress == 31; }

    // Mode codes from 16 on carry one word; a word count of 0 means 32.
    std::uint32_t DataWords() const
    {
        if (IsModeCode())
            return count >= 16 ? 1 : 0;
        return count == 0 ? 32 : count;
    }

    std::uint32_t terminal;
    bool transmits;
    std::uint32_t subaddress;
    std::uint32_t count;
};

std::string StatusFlags(std::uint32_t word)
{
    static constexpr std::pair<int, std::string_view> kFlags[] = {
        {10, "ME"}, {9, "INSTR"}, {8, "SRQ"}, {4, "BCR"}, {3, "BUSY"}, {2, "SSF"}, {1, "DBCA"}, {0, "TF"},
    };
    std::string text;
    for (const auto& [bit, name] : kFlags)
    {
        if (BitField(word, bit, 1) != 0)
            AppendSpaced(text, name);
    }
    return text;
}

double MicrosecondsOf(int index)
{
    return std::clamp(index, 0, kMilTimeChoices - 1) + kMilShortestTimeUs;
}

// Follows the messages, so as to name each word and check the times between them.
class Messages
{
public:
    Messages(const MilStd1553Protocol& mil, double samplesPerUs, Output& out)
        : m_mil(mil), m_samplesPerUs(samplesPerUs), m_out(out), m_bus(mil.busPair == MilBusPair::Secondary ? "B" : "A")
    {
    }

    void Add(Word word)
    {
        const double gapUs = (word.syncMiddle - m_lastParityMiddle) / m_samplesPerUs;
        if (gapUs > kNoResponseUs)
        {
            EndMessage();
            m_isInStep = true;
        }
        if (word.isData)
        {
            AddData(word, gapUs);
        }
        else if (IsDue(Expected::Status) && !IsContiguous(gapUs))
        {
            AddStatus(word, gapUs);
        }
        else
        {
            AddCommand(word, gapUs);
        }
        m_lastParityMiddle = word.parityMiddle;
        m_lastEnd = word.end;
    }

    void Finish(Sample recordEnd)
    {
        // A word that began in time may be what the record cuts off.
        constexpr double kWordUs = 20;
        if (static_cast<double>(recordEnd - m_lastEnd) / m_samplesPerUs > kNoResponseUs + kWordUs)
            EndMessage();
    }

private:
    enum class Expected
    {
        Data,
        Status
    };

    // Words that follow each other without a pause are 2 microseconds apart by the rule for gaps.
    static bool IsContiguous(double gapUs) { return gapUs < 2.75; }

    bool IsDue(Expected kind) const { return !m_expected.empty() && m_expected.front() == kind; }

    void EndMessage()
    {
        if (!m_expected.empty() && m_isInStep)
            m_out.AddRow({m_lastEnd, {m_bus}, IsDue(Expected::Status) ? Fault::NoResponse : Fault::Length});
        m_expected.clear();
        m_awaitsTransmitter = false;
    }

    void Expect(const Command& command)
    {
        if (command.transmits)
        {
            m_expected.insert(m_expected.begin(), command.DataWords(), Expected::Data);
            if (command.terminal != kBroadcastAddress)
                m_expected.push_front(Expected::Status);
        }
        else
        {
            m_expected.assign(command.DataWords(), Expected::Data);
            if (command.terminal != kBroadcastAddress)
                m_expected.push_back(Expected::Status);
        }
        m_awaitsTransmitter = !command.transmits && !command.IsModeCode();
    }

    void AddCommand(Word word, double gapUs)
    {
        const Command command(word.value);
        if (m_awaitsTransmitter && command.transmits && IsContiguous(gapUs))
        {
            std::erase(m_expected, Expected::Data); // terminal to terminal: this one sends what the first receives
        }
        else
        {
            EndMessage();
            word.faults.AddIf(m_lastEnd > 0 && gapUs < MicrosecondsOf(m_mil.minimumGapIndex) - Resolution(),
                              Fault::Gap);
        }
        if (word.faults.Has(Fault::Coding))
        {
            m_isInStep = false;
            return WriteUnreadable(word, "Command");
        }
        Expect(command);

        const std::string terminal = std::to_string(command.terminal);
        const std::string direction = command.transmits ? "T" : "R";
        const std::string subaddress = std::to_string(command.subaddress);
        const std::string count =
            command.IsModeCode() ? "Mode " + std::to_string(command.count) : std::to_string(command.DataWords());
        m_out.AddField(word, "CMD " + terminal + '-' + direction + '-' + subaddress + '-' + count, word.faults);
        m_out.AddRow(
            {word.begin,
             {m_bus, "Command", terminal, direction, subaddress, count, NumberText(word.value, 16, m_mil.format)},
             word.faults});
    }

    void AddStatus(Word word, double gapUs)
    {
        m_expected.pop_front();
        const bool isInTime = gapUs >= MicrosecondsOf(m_mil.responseFromIndex) - Resolution() &&
                              gapUs <= MicrosecondsOf(m_mil.responseToIndex) + Resolution();
        word.faults.AddIf(!isInTime && m_isInStep, Fault::ResponseTime);
        if (word.faults.Has(Fault::Coding))
            return WriteUnreadable(word, "Status");
        const std::string terminal = std::to_string(BitField(word.value, 11, 5));
        m_out.AddField(word, "STS " + terminal, word.faults);
        m_out.AddRow(
            {word.begin,
             {m_bus, "Status", terminal, "", "", "", NumberText(word.value, 16, m_mil.format), StatusFlags(word.value)},
             word.faults});
    }

    void AddData(Word word, double gapUs)
    {
        m_awaitsTransmitter = false;
        if (IsDue(Expected::Data))
        {
            m_expected.pop_front();
            word.faults.AddIf(!IsContiguous(gapUs), Fault::Gap);
        }
        else if (m_isInStep)
        {
            word.faults.Add(Fault::Length);
        }
        else
        {
            m_expected.assign(1, Expected::Status); // the command came before the record began
        }
        if (word.faults.Has(Fault::Coding))
            return WriteUnreadable(word, "Data");
        const std::string value = ValueText(word.value, 16, m_mil.format);
        m_out.AddField(word, value, word.faults);
        m_out.AddRow({word.begin, {m_bus, "Data", "", "", "", "", value}, word.faults});
    }

    void WriteUnreadable(const Word& word, std::string_view kind)
    {
        m_out.AddField(word, "", word.faults);
        m_out.AddRow({word.begin, {m_bus, kind}, word.faults});
    }

    // How far sampling alone can put a time off, in microseconds.
    double Resolution() const { return 1 / m_samplesPerUs; }

    MilStd1553Protocol m_mil;
    double m_samplesPerUs;
    Output& m_out;
    std::string_view m_bus;
    std::deque<Expected> m_expected;
    bool m_awaitsTransmitter = false;
    bool m_isInStep = false; // a pause has shown where a message begins
    double m_lastParityMiddle = 0;
    Sample m_lastEnd = 0;
};

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    const auto mil = protocol.As<MilStd1553Protocol>();
    const double bitLength = stream.sampleRate / kBitRate;
    if (!out.RequireBitLength(bitLength / 2))
        return;
    WordReader reader(BipolarLine(stream, mil.upperLine, mil.lowerLine), bitLength, mil.toleranceIndex);
    Messages messages(mil, stream.sampleRate / 1e6, out);
    for (auto word = reader.Next(); word && !out.IsFull(); word = reader.Next())
        messages.Add(*word);
    messages.Finish(stream.Size());
}

} // namespace

const Decoder kMilStd1553Decoder = {"MIL-STD-1553", kColumns, Decode};

} // namespace kiv::decoders
