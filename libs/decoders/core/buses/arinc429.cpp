// ARINC 429: words of 32 bipolar return-to-zero pulses, with a pause of four bit times between them.

#include "decoders/core/bit_coding.h"
#include "decoders/core/bit_timing.h"
#include "decoders/core/decoder.h"
#include "decoders/core/value_text.h"
#include "hwapi/arinc429_equipment.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {
    {"Equipment", 80}, {"Label", 50, Tone::Address}, {"Parameter", 130}, {"SDI", 40}, {"Data", 160, Tone::Data},
    {"SSM", 45},       {"Parity", 55, Tone::Check}};

constexpr int kWordBits = 32;

// From one pulse to the next is one bit time inside a word, and at least five between words.
constexpr double kPauseBits = 2.5;

// The bits of a word, counted from the first one sent.
struct BitRange
{
    int first;
    int count;
};
constexpr BitRange kLabel{0, 8};
constexpr BitRange kSdi{8, 2};
constexpr BitRange kData{10, 19};
constexpr BitRange kSsm{29, 2};
constexpr BitRange kParity{31, 1};

// What a label means depends on the equipment that sends it.
std::string_view ParameterName(int equipment, std::uint64_t label)
{
    struct Parameter
    {
        int equipment;
        std::uint64_t label; // labels are written in octal
        std::string_view name;
    };
    constexpr int kInertialReference = 0x004;
    constexpr int kAirData = 0x006;
    constexpr int kRadioAltimeter = 0x007;
    static constexpr Parameter kParameters[] = {
        {kInertialReference, 0310, "Latitude"},         {kInertialReference, 0311, "Longitude"},
        {kInertialReference, 0312, "Ground speed"},     {kInertialReference, 0314, "True heading"},
        {kInertialReference, 0320, "Magnetic heading"}, {kInertialReference, 0324, "Pitch angle"},
        {kInertialReference, 0325, "Roll angle"},       {kAirData, 0203, "Pressure altitude"},
        {kAirData, 0204, "Corrected altitude"},         {kAirData, 0205, "Mach"},
        {kAirData, 0206, "Computed airspeed"},          {kAirData, 0210, "True airspeed"},
        {kAirData, 0211, "Total air temperature"},      {kAirData, 0212, "Altitude rate"},
        {kAirData, 0213, "Static air temperature"},     {kRadioAltimeter, 0164, "Radio height"},
    };
    const auto* found = std::ranges::find_if(
        kParameters, [&](const Parameter& entry) { return entry.equipment == equipment && entry.label == label; });
    return found == std::end(kParameters) ? "" : found->name;
}

double NominalRate(Arinc429Rate rate)
{
    switch (rate)
    {
    case Arinc429Rate::High100000:
        return 100'000;
    case Arinc429Rate::Low14500:
        return 14'500;
    default:
        return 12'500;
    }
}

// The pulses between two pauses: one word, if there are 32.
struct Burst : Interval
{
    Sample lastPulse = 0;
    std::int64_t pulseCount = 0;
    std::uint32_t bits = 0; // the first one sent in the lowest place
};

class Arinc429Decoder
{
public:
    Arinc429Decoder(const BitStream& stream, const Arinc429Protocol& arinc, Output& out)
        : m_arinc(arinc), m_line(stream, arinc.upperLine, arinc.lowerLine), m_out(out),
          m_bitLength(stream.sampleRate / NominalRate(arinc.rate)), m_pause(SampleAt(kPauseBits * m_bitLength))
    {
    }

    void Run()
    {
        if (!m_out.RequireBitLength(m_bitLength / 2))
            return;
        for (m_next = NextPulse(0); m_next && !m_out.IsFull();)
        {
            const Burst burst = ReadBurst();
            const bool mayBeCutOff = burst.begin < m_pause || m_line.Size() - burst.lastPulse < m_pause;
            if (burst.pulseCount == kWordBits)
            {
                WriteWord(burst);
            }
            else if (burst.pulseCount > kWordBits || !mayBeCutOff)
            {
                m_out.AddField(burst, "", Fault::Length);
                m_out.AddRow({burst.begin, {}, Fault::Length});
            }
        }
    }

private:
    // Ringing that crosses a threshold is far narrower than the half bit of a pulse, at any of the three rates.
    std::optional<Pulse> NextPulse(Sample from) const
    {
        std::optional<Pulse> pulse = m_line.NextPulse(from);
        while (pulse && static_cast<double>(pulse->Length()) < m_bitLength / 32)
            pulse = m_line.NextPulse(pulse->end);
        return pulse;
    }

    Burst ReadBurst()
    {
        // Leg B carries the mirror image of leg A.
        const Level one = m_arinc.leg == Arinc429Leg::B ? Level::Negative : Level::Positive;
        Burst burst;
        burst.begin = m_next->begin;
        do
        {
            burst.bits = (burst.bits >> 1) | (m_next->level == one ? 1U << (kWordBits - 1) : 0);
            burst.lastPulse = m_next->begin;
            burst.end = m_next->end;
            ++burst.pulseCount;
            m_next = NextPulse(m_next->end);
        } while (m_next && m_next->begin - burst.lastPulse < m_pause);
        return burst;
    }

    void WriteWord(const Burst& word)
    {
        const double bitLength = static_cast<double>(word.lastPulse - word.begin) / (kWordBits - 1);
        const auto value = [&word](BitRange range) { return BitField(word.bits, range.first, range.count); };
        const auto place = [&](BitRange range) {
            const auto startOf = [&](int bit) {
                return std::min(word.begin + SampleAt(bit * bitLength), m_line.Size());
            };
            return Interval{startOf(range.first), startOf(range.first + range.count)};
        };
        Faults rateFaults;
        rateFaults.AddIf(!IsRateWithinTolerance(bitLength, m_bitLength, m_arinc.toleranceIndex), Fault::BitRate);
        Faults faults;
        faults.AddIf(!HasOddOnes(word.bits), Fault::Parity);

        // The label alone is sent with its highest bit first.
        const std::uint64_t labelValue = ReverseBits(value(kLabel), kLabel.count);
        const std::string label = OctalText(labelValue, kLabel.count);
        const std::string sdi = std::to_string(value(kSdi));
        const std::string data = ValueText(value(kData), kData.count, m_arinc.format);
        const std::string ssm = std::to_string(value(kSsm));
        const std::string parity = std::to_string(value(kParity));
        m_out.AddField(place(kLabel), "L=" + label, rateFaults);
        m_out.AddField(place(kSdi), sdi);
        m_out.AddField(place(kData), data);
        m_out.AddField(place(kSsm), ssm);
        m_out.AddField(place(kParity), "P", faults);

        faults.Add(rateFaults);
        const int equipment = Arinc429EquipmentId(m_arinc.equipmentIndex);
        m_out.AddRow({word.begin,
                      {HexText(equipment, 12), label, ParameterName(equipment, labelValue), sdi, data, ssm, parity},
                      faults});
    }

    Arinc429Protocol m_arinc;
    BipolarLine m_line;
    Output& m_out;
    double m_bitLength;
    Sample m_pause;
    std::optional<Pulse> m_next;
};

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    Arinc429Decoder(stream, protocol.As<Arinc429Protocol>(), out).Run();
}

} // namespace

const Decoder kArinc429Decoder = {"ARINC429", kColumns, Decode};

} // namespace kiv::decoders
