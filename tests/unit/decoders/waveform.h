// Bit streams for the decoder tests, written bit by bit in the notation of the rigs' patterns.
#pragma once

#include "decoders/core/decoder.h"
#include "hwapi/decoder_protocols.h"
#include "kivrun/core/pattern.h"
#include "unit/support/decoded.h"

#include <gmock/gmock.h>

namespace kiv::test
{

using Texts = std::vector<std::string>;

/// Not a whole number of samples per bit, as with any real clock.
inline constexpr double kSamplesPerBit = 16.3;

class Waveform
{
public:
    explicit Waveform(double bitRate) : m_sampleRate(bitRate * kSamplesPerBit) {}

    /// A two-level signal on one line.
    Waveform& Line(int line, std::string_view bits, std::string_view coding = "nrz")
    {
        return Threshold(line, sim::ExpandPattern(bits, coding), "H");
    }

    /// A three-level signal on lines 0 and 1.
    Waveform& Bipolar(std::string_view bits, std::string_view coding)
    {
        const std::string halves = sim::ExpandPattern(bits, coding);
        return Threshold(0, halves, "H").Threshold(1, halves, "HZ");
    }

    template <class Protocol>
    decoders::Output Decode(const decoders::Decoder& decoder, const Protocol& protocol) const
    {
        return decoder.Run({m_words, m_sampleRate}, ProtocolWords::Of(protocol));
    }

    template <class Protocol>
    Texts Rows(const decoders::Decoder& decoder, const Protocol& protocol) const
    {
        return RowTexts(Decode(decoder, protocol));
    }

private:
    Waveform& Threshold(int line, std::string_view halves, std::string_view highLevels)
    {
        const auto length = static_cast<std::size_t>(static_cast<double>(halves.size()) * kSamplesPerBit / 2);
        m_words.resize(std::max(m_words.size(), length));
        for (std::size_t index = 0; index < length; ++index)
        {
            const char level = halves[static_cast<std::size_t>(static_cast<double>(index) * 2 / kSamplesPerBit)];
            if (highLevels.find(level) != highLevels.npos)
                m_words[index] |= static_cast<std::uint16_t>(1 << line);
        }
        return *this;
    }

    double m_sampleRate;
    std::vector<std::uint16_t> m_words;
};

/// One row of a table of cases.
template <class Protocol>
struct Case
{
    std::string what;
    Protocol protocol;
    std::string bits;
    Texts rows;
};

} // namespace kiv::test
