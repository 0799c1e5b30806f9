// SPI: one row for each word. A frame lasts while the chip is selected or, with two wires, until the clock pauses.

#include "decoders/core/bit_coding.h"
#include "decoders/core/decoder.h"
#include "decoders/core/value_text.h"
#include "hwapi/decoder_protocols.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kiv::decoders
{
namespace
{

constexpr Column kColumns[] = {{"Frame", 55}, {"MOSI", 150, Tone::Data}, {"MISO", 150, Tone::Data}};

struct Word
{
    Sample firstEdge = 0;
    Sample lastEdge = 0;
    std::uint64_t value = 0;
    int bits = 0;
};

// One data line with the clock edge at which it is sampled.
class Lane
{
public:
    Lane(const Line& clock, const Line& data, SpiEdge edge)
        : m_clock(edge == SpiEdge::Falling ? clock.Inverted() : clock), m_data(data)
    {
    }

    void BeginFrame(Interval frame)
    {
        m_at = std::max<Sample>(frame.begin - 1, 0);
        m_end = frame.end;
    }

    // Up to `bits` bits, the first in the highest place; fewer when the frame ends.
    Word Read(int bits)
    {
        Word word;
        for (; word.bits < bits && NextSamplingEdge(); ++word.bits)
        {
            word.firstEdge = word.bits == 0 ? m_at : word.firstEdge;
            word.lastEdge = m_at;
            word.value = (word.value << 1) | (m_data.At(m_at) ? 1 : 0);
        }
        return word;
    }

    // Drops the bits that leave a whole number of words in the frame.
    void AlignToEnd(int wordBits)
    {
        int spare = 0;
        for (Lane counter = *this; counter.NextSamplingEdge();)
            spare = (spare + 1) % wordBits;
        Read(spare);
    }

private:
    bool NextSamplingEdge()
    {
        do
        {
            m_at = m_clock.NextEdge(m_at, m_end);
        } while (m_at < m_end && !m_clock.At(m_at));
        return m_at < m_end;
    }

    Line m_clock;
    Line m_data;
    Sample m_at = 0;
    Sample m_end = 0;
};

// The median of the first clock periods, in samples; 0 without a clock.
Sample TypicalPeriod(const Line& clock)
{
    constexpr std::size_t kPeriodsMeasured = 255;
    std::vector<Sample> periods;
    Sample rise = clock.NextRise(0);
    for (Sample next = clock.NextRise(rise); next < clock.Size() && periods.size() < kPeriodsMeasured;
         next = clock.NextRise(rise))
    {
        periods.push_back(next - rise);
        rise = next;
    }
    std::ranges::sort(periods);
    return periods.empty() ? 0 : periods[periods.size() / 2];
}

class SpiDecoder
{
public:
    SpiDecoder(const BitStream& stream, const SpiProtocol& spi, Output& out)
        : m_spi(spi), m_stream(stream), m_out(out), m_clock(stream, spi.clockLine),
          m_mosi(m_clock, Line(stream, spi.mosiLine), spi.mosiEdge),
          m_miso(m_clock, Line(stream, spi.misoLine), spi.misoEdge), m_period(TypicalPeriod(m_clock)),
          m_wordBits(spi.wordBits >= 4 && spi.wordBits <= 39 ? spi.wordBits : 8)
    {
    }

    void Run() { m_spi.wires == 2 ? FramesByPauses() : FramesByChipSelect(); }

private:
    void FramesByChipSelect()
    {
        const Line cs(m_stream, m_spi.csLine);
        const Line selected = m_spi.csActiveLow != 0 ? cs.Inverted() : cs;
        Sample begin = selected.At(0) ? 0 : selected.NextRise(0);
        while (begin < selected.Size() && !m_out.IsFull())
        {
            const Sample end = selected.NextEdge(begin);
            DecodeFrame({begin, end});
            begin = selected.NextEdge(end);
        }
    }

    void FramesByPauses()
    {
        const Sample guard = GuardSamples();
        Sample edge = m_clock.NextEdge(0);
        Sample begin = edge > guard ? edge : 0;
        while (edge < m_clock.Size() && !m_out.IsFull())
        {
            const Sample next = m_clock.NextEdge(edge);
            if (next - edge > guard || next == m_clock.Size())
            {
                DecodeFrame({begin, std::min(edge + guard, next)});
                begin = next;
            }
            edge = next;
        }
    }

    // A guard time no longer than a clock period would part the bits of a word; two periods then take its place.
    Sample GuardSamples() const
    {
        const double seconds =
            m_spi.guardTime.Number() * 1e-9 * std::pow(1000, static_cast<int>(m_spi.guardTime.Unit()));
        const Sample guard = SampleAt(std::min(seconds * m_stream.sampleRate, static_cast<double>(m_stream.Size())));
        return guard > m_period ? guard : std::max<Sample>(2 * m_period, 1);
    }

    void DecodeFrame(Interval frame)
    {
        // Of a frame that began before the record, only the end is known.
        const bool isEndSeen = frame.end < m_stream.Size();
        for (Lane* lane : {&m_mosi, &m_miso})
        {
            lane->BeginFrame(frame);
            if (frame.begin == 0 && isEndSeen)
                lane->AlignToEnd(m_wordBits);
        }
        std::string number;
        for (Word mosi = m_mosi.Read(m_wordBits); mosi.bits > 0 && !m_out.IsFull(); mosi = m_mosi.Read(m_wordBits))
        {
            if (mosi.bits < m_wordBits && !isEndSeen)
                return;
            if (number.empty())
            {
                number = std::to_string(++m_frameCount);
            }
            WriteWord(number, mosi, frame.end);
        }
    }

    void WriteWord(std::string_view frameNumber, const Word& mosi, Sample frameEnd)
    {
        const bool hasMiso = m_spi.wires != 2 && m_spi.wires != 3;
        const std::string sent = TextOf(mosi);
        const std::string received = hasMiso ? TextOf(m_miso.Read(m_wordBits)) : "";
        Faults faults;
        faults.AddIf(mosi.bits < m_wordBits, Fault::Length);

        // The sampling edges lie in the middle of the bits.
        const Sample halfBit = (mosi.lastEdge - mosi.firstEdge) / std::max(2 * (mosi.bits - 1), 1);
        const Interval where{std::max<Sample>(mosi.firstEdge - halfBit, 0),
                             std::min(mosi.lastEdge + halfBit + 1, frameEnd)};
        m_out.AddField(where, hasMiso ? sent + " / " + received : sent, faults);
        m_out.AddRow({where.begin, {frameNumber, sent, received}, faults});
    }

    std::string TextOf(const Word& word) const
    {
        const std::uint64_t value = m_spi.msbFirst != 0 ? word.value : ReverseBits(word.value, word.bits);
        return word.bits > 0 ? ValueText(value, word.bits, m_spi.format) : "";
    }

    SpiProtocol m_spi;
    BitStream m_stream;
    Output& m_out;
    Line m_clock;
    Lane m_mosi;
    Lane m_miso;
    Sample m_period;
    int m_wordBits;
    int m_frameCount = 0;
};

void Decode(const BitStream& stream, const ProtocolWords& protocol, Output& out)
{
    SpiDecoder(stream, protocol.As<SpiProtocol>(), out).Run();
}

} // namespace

const Decoder kSpiDecoder = {"SPI", kColumns, Decode};

} // namespace kiv::decoders
