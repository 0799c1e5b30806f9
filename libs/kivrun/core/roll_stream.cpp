#include "kivrun/core/roll_stream.h"

#include "hwapi/roll_records.h"

#include <cmath>

namespace kiv::sim
{
namespace
{

/// While it streams, the zero levels of a unit that is calibrated by software move by so many codes.
constexpr std::array<int, kChannelsPerUnit> kStreamZeroShift{10, -10};

void PutWord(std::span<std::uint8_t> at, int word)
{
    at[0] = static_cast<std::uint8_t>(word);
    at[1] = static_cast<std::uint8_t>(word >> 8);
}

void PutShortRecord(std::span<std::uint8_t> record, int firstWord, int secondWord, int flags)
{
    PutWord(record, firstWord | (flags | roll_record::kShort) << 8);
    PutWord(record.subspan(2), secondWord);
}

/// The bytes of the two 16-bit samples lie at the even offsets.
void PutLongRecord(std::span<std::uint8_t> record, int first, int second, int flags)
{
    PutWord(record, (first & 0xFF) | flags << 8);
    PutWord(record.subspan(2), first >> 8);
    PutWord(record.subspan(4), second & 0xFF);
    PutWord(record.subspan(6), second >> 8);
}

/// The units that are calibrated by software send the trigger source's sample first.
int LeadingInput(const Settings& settings)
{
    return settings.trigger.SourceA() == TriggerInput::Second ? 1 : 0;
}

} // namespace

RollStream::RollStream(std::int64_t sampleRate, Picoseconds now)
    : m_periodPs(static_cast<double>(kSecond) / static_cast<double>(sampleRate)), m_start(now)
{
}

Picoseconds RollStream::NextSampleTime() const
{
    return m_start + static_cast<Picoseconds>(std::ceil(static_cast<double>(m_taken + 1) * m_periodPs));
}

std::vector<RollStream::Pair> RollStream::TakeSamples(const Stack& stack, const Settings& settings, Picoseconds now,
                                                      std::size_t most)
{
    const auto due = static_cast<std::int64_t>(static_cast<double>(now - m_start) / m_periodPs) - m_taken;
    std::vector<Pair> pairs(
        static_cast<std::size_t>(std::clamp(due, std::int64_t{0}, static_cast<std::int64_t>(most))));
    std::vector<std::int16_t> codes(pairs.size());
    for (int input = 0; input < kChannelsPerUnit; ++input)
    {
        Channel channel = ChannelOfStack(stack, input, settings);
        if (stack.front().GetFamily() == Family::Software)
            channel.converter.zeroCode += kStreamZeroShift[input];
        channel.Sample({static_cast<long double>(NextSampleTime()), m_periodPs, m_taken}, Sampling::Plain, m_noise,
                       codes);
        for (std::size_t i = 0; i < codes.size(); ++i)
            pairs[i][input] = codes[i];
    }
    m_taken += std::ssize(pairs);
    return pairs;
}

int RollStream::Fetch(const Stack& stack, const Settings& settings, Picoseconds now, std::span<std::uint8_t> buffer)
{
    const Unit& unit = stack.front();
    if (unit.GetFamily() == Family::OnBoard)
        return FetchOnBoard(stack, settings, now, buffer);
    return unit.Setup().variant ? FetchVariant(stack, settings, now, buffer)
                                : FetchSingle(stack, settings, now, buffer);
}

int RollStream::FetchOnBoard(const Stack& stack, const Settings& settings, Picoseconds now,
                             std::span<std::uint8_t> buffer)
{
    if (buffer.size() < roll_record::kLongBytes)
        return 0;
    const bool eightBits = settings.adcBits == 8;
    const std::size_t size = eightBits ? roll_record::kShortBytes : roll_record::kLongBytes;
    const int key = stack.front().IsKeyLatched() ? roll_record::kKeyPressed : 0;

    // Without samples, an empty record carries the key; a second short one shows the size even of a lone record.
    if (eightBits)
    {
        PutShortRecord(buffer, 0, 0, key | roll_record::kEmpty);
        PutShortRecord(buffer.subspan(size), 0, 0, key | roll_record::kEmpty);
    }
    else
    {
        PutLongRecord(buffer, 0, 0, key | roll_record::kEmpty);
    }

    const std::vector<Pair> pairs = TakeSamples(stack, settings, now, buffer.size() / size);
    const int toSixteenBits = 1 << (16 - settings.adcBits);
    for (const auto& [a, b] : pairs)
    {
        if (eightBits)
            PutShortRecord(buffer, b / 16 + roll_record::kEightBitBias, a / 16 + roll_record::kEightBitBias, key);
        else
            PutLongRecord(buffer, a * toSixteenBits + roll_record::kSixteenBitBias,
                          b * toSixteenBits + roll_record::kSixteenBitBias, key);
        buffer = buffer.subspan(size);
    }
    return std::max(static_cast<int>(pairs.size()), key != 0 ? 1 : 0);
}

int RollStream::FetchVariant(const Stack& stack, const Settings& settings, Picoseconds now,
                             std::span<std::uint8_t> buffer)
{
    if (buffer.size() < roll_record::kVariantRecords * roll_record::kShortBytes)
        return 0;
    const int key = stack.front().IsKeyLatched() ? roll_record::kKeyPressed : 0;
    const int leading = LeadingInput(settings);
    const std::vector<Pair> pairs = TakeSamples(stack, settings, now, roll_record::kVariantRecords);
    for (std::size_t i = 0; i < roll_record::kVariantRecords; ++i)
    {
        const std::span<std::uint8_t> record = buffer.subspan(i * roll_record::kShortBytes);
        if (i < pairs.size())
            PutShortRecord(record, pairs[i][leading] + roll_record::kTenBitBias,
                           pairs[i][1 - leading] + roll_record::kTenBitBias, key);
        else
            PutShortRecord(record, 0, 0, key | roll_record::kEmpty);
    }
    return roll_record::kVariantRecords;
}

/// The record is repeated until the next sample is due; its sequence number tells the program that it is not new.
int RollStream::FetchSingle(const Stack& stack, const Settings& settings, Picoseconds now,
                            std::span<std::uint8_t> buffer)
{
    if (buffer.size() < roll_record::kSequencedBytes)
        return 0;
    for (const Pair& pair : TakeSamples(stack, settings, now, 1))
        m_latest = pair;

    const bool demo = stack.front().GetFamily() == Family::Demo;
    const int bias = demo ? 0 : roll_record::kTenBitBias;
    const int key = !demo && stack.front().IsKeyLatched() ? roll_record::kSequencedKeyPressed : 0;
    const int leading = LeadingInput(settings);
    std::ranges::fill(buffer.first(roll_record::kSequencedBytes), 0);
    buffer[roll_record::kSequenceByte] = static_cast<std::uint8_t>(m_taken - 1);
    PutWord(buffer.subspan(roll_record::kSequencedSamples), (m_latest[leading] + bias) | key);
    PutWord(buffer.subspan(roll_record::kSequencedSamples + 2), m_latest[1 - leading] + bias);
    return 1;
}

RollScale RollScaleOf(const Stack& stack, const Settings& settings)
{
    RollScale scale;
    for (int input = 0; input < kChannelsPerUnit; ++input)
    {
        const Converter converter = stack.front().ConverterOf(input, settings);
        const Family family = stack.front().GetFamily();
        scale.zeroCode[input] = converter.zeroCode + (family == Family::Software ? kStreamZeroShift[input] : 0);
        scale.baseMv[input] = converter.baseMv;
        // At every resolution an on-board unit gives the gain of an 8-bit code.
        scale.gainMv[input] =
            converter.mvPerCode * (family == Family::OnBoard ? converter.limit / roll_record::kEightBitBias : 1);
    }
    return scale;
}

} // namespace kiv::sim
