#include "acquisition/core/roll/roll_decoder.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr int kSettlingRecords = 10;
constexpr std::uint8_t kNoSequence = 255;

// How many bytes to ask for.
constexpr int kOnBoardRequestBytes = 16384;
constexpr int kVariantRequestBytes = static_cast<int>(roll_record::kVariantRecords * roll_record::kShortBytes);

int WordAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8;
}

std::int16_t FieldAt(std::span<const std::uint8_t> bytes, std::size_t offset, int bias)
{
    return static_cast<std::int16_t>((WordAt(bytes, offset) & roll_record::kFieldMask) - bias);
}

/// The wide formats carry eight bits of a code in each of two successive words.
std::int16_t SplitCodeAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::int16_t>((bytes[offset] | bytes[offset + 2] << 8) - roll_record::kSixteenBitBias);
}

} // namespace

void RollDecoder::Restart(StreamFormat format, bool swapped, int divider)
{
    m_format = format;
    m_swapped = swapped;
    m_divider = std::max(divider, 1);
    m_untilNextKept = m_divider;
    m_settling = kSettlingRecords;
    m_lastSequence = kNoSequence;
    std::ranges::fill(m_buffer, 0);
    m_samples.reserve(kBufferBytes / roll_record::kShortBytes);
}

int RollDecoder::RequestBytes() const
{
    switch (m_format)
    {
    case StreamFormat::OnBoard8Bit:
    case StreamFormat::OnBoardWide:
        return kOnBoardRequestBytes;
    case StreamFormat::Variant:
        return kVariantRequestBytes;
    case StreamFormat::Sequenced:
    case StreamFormat::Demo:
        break;
    }
    return roll_record::kSequencedBytes;
}

bool RollDecoder::IsKeyPressed() const
{
    if (m_format == StreamFormat::Demo)
        return false;
    if (m_format == StreamFormat::Sequenced)
        return (WordAt(m_buffer, roll_record::kSequencedSamples) & roll_record::kSequencedKeyPressed) != 0;
    return (m_buffer[roll_record::kFlagsByte] & roll_record::kKeyPressed) != 0;
}

std::span<const SamplePair> RollDecoder::Decode(int delivered)
{
    m_samples.clear();
    m_idle = true;
    switch (m_format)
    {
    case StreamFormat::OnBoard8Bit:
    case StreamFormat::OnBoardWide:
        DecodeRecords(static_cast<std::size_t>(std::max(delivered, 0)));
        break;
    case StreamFormat::Variant:
        DecodeRecords(roll_record::kVariantRecords);
        break;
    case StreamFormat::Sequenced:
    case StreamFormat::Demo:
        DecodeSequenced();
        break;
    }
    return m_samples;
}

void RollDecoder::DecodeRecords(std::size_t count)
{
    const std::size_t stride = (m_buffer[roll_record::kSizeFlagsByte] & roll_record::kShort) != 0
                                   ? roll_record::kShortBytes
                                   : roll_record::kLongBytes;
    // Whatever the library claims, the longest record read must lie within the buffer.
    count = std::min(count, (kBufferBytes - roll_record::kLongBytes) / stride + 1);
    for (std::size_t index = 0; index < count; ++index)
    {
        const Record record = Record(m_buffer).subspan(index * stride, roll_record::kLongBytes);
        if ((record[roll_record::kFlagsByte] & roll_record::kEmpty) == 0)
            Take(SamplesOf(record));
    }
}

void RollDecoder::DecodeSequenced()
{
    if (m_buffer[roll_record::kSequenceByte] != m_lastSequence)
    {
        m_lastSequence = m_buffer[roll_record::kSequenceByte];
        Take(SamplesOf(Record(m_buffer).subspan(roll_record::kSequencedSamples)));
    }
}

SamplePair RollDecoder::SamplesOf(Record record) const
{
    SamplePair samples{};
    switch (m_format)
    {
    case StreamFormat::OnBoard8Bit:
        return {FieldAt(record, 2, roll_record::kEightBitBias), FieldAt(record, 0, roll_record::kEightBitBias)};
    case StreamFormat::OnBoardWide:
        return {SplitCodeAt(record, 0), SplitCodeAt(record, 4)};
    case StreamFormat::Variant:
    case StreamFormat::Sequenced:
        samples = {FieldAt(record, 0, roll_record::kTenBitBias), FieldAt(record, 2, roll_record::kTenBitBias)};
        break;
    case StreamFormat::Demo:
        samples = {static_cast<std::int16_t>(WordAt(record, 0)), static_cast<std::int16_t>(WordAt(record, 2))};
        break;
    }
    return m_swapped ? SamplePair{samples[1], samples[0]} : samples;
}

void RollDecoder::Take(SamplePair samples)
{
    m_idle = false;
    if (m_settling > 0)
    {
        --m_settling;
    }
    else if (--m_untilNextKept == 0)
    {
        m_untilNextKept = m_divider;
        m_samples.push_back(samples);
    }
}

} // namespace kiv
