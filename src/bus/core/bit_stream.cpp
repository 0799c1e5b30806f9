#include "bus/core/bit_stream.h"

#include "base/arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <functional>
#include <new>

namespace kiv
{
namespace
{

constexpr std::size_t kSpareWords = 1024;

/// A comparator with hysteresis that writes its output into one bit of the words: it sets them (`kAssign`, the
/// first line of a stream) or ORs its bit into them.
class Comparator
{
public:
    static constexpr std::size_t kBlock = 32;

    Comparator(double level, std::int16_t firstSample, int bit, bool invert)
        : m_high(SaturateCast<std::int16_t>(std::floor(level + BitStreamBuffer::kHysteresisCodes))),
          m_low(SaturateCast<std::int16_t>(std::ceil(level - BitStreamBuffer::kHysteresisCodes))),
          m_mask(static_cast<std::uint16_t>(1 << bit)), m_flip(invert ? m_mask : 0),
          m_state(firstSample > level ? m_mask : 0)
    {
    }

    /// What it gives while its input stays as it is.
    std::uint16_t Output() const { return m_state ^ m_flip; }

    /// Its thresholds, bit and inversion, each repeated across a vector, for DecisiveBlock.
    struct Lanes
    {
        __m128i high;
        __m128i low;
        __m128i mask;
        __m128i flip;
    };
    Lanes VectorLanes() const
    {
        return {_mm_set1_epi16(m_high), _mm_set1_epi16(m_low), _mm_set1_epi16(static_cast<std::int16_t>(m_mask)),
                _mm_set1_epi16(static_cast<std::int16_t>(m_flip))};
    }

    /// After a block that DecisiveBlock took, of which this is the last sample.
    void Settle(std::int16_t lastSample) { m_state = lastSample > m_high ? m_mask : 0; }

    /// At most kBlock samples.
    template <bool kAssign>
    void RunBlock(const std::int16_t* samples, std::size_t count, std::uint16_t* words)
    {
        if (count != kBlock || !RunDecisiveBlock<kAssign>(samples, words))
            RunOneByOne<kAssign>(samples, count, words);
    }

private:
    /// Copied out, so that the compiler need not read them again after each word it writes.
    struct Constants
    {
        std::int16_t high;
        std::int16_t low;
        std::uint16_t mask;
        std::uint16_t flip;
    };
    Constants Copied() const { return {m_high, m_low, m_mask, m_flip}; }

    template <bool kAssign>
    static void Put(std::uint16_t& word, std::uint16_t bits)
    {
        word = kAssign ? bits : word | bits;
    }

    template <bool kAssign>
    void RunOneByOne(const std::int16_t* samples, std::size_t count, std::uint16_t* words)
    {
        const auto [high, low, mask, flip] = Copied();
        std::uint16_t state = m_state;
        for (std::size_t i = 0; i < count; ++i)
        {
            state = (samples[i] > high ? mask : 0) | (samples[i] < low ? 0 : state);
            Put<kAssign>(words[i], state ^ flip);
        }
        m_state = state;
    }

    /// Where no sample lies between the thresholds, none depends on the one before, and the compiler can take many
    /// at once. That is nearly everywhere on a digital signal. False, with nothing done, for any other block.
    template <bool kAssign>
    bool RunDecisiveBlock(const std::int16_t* samples, std::uint16_t* words)
    {
        const auto [high, low, mask, flip] = Copied();
        std::array<std::uint16_t, kBlock> bits;
        std::uint16_t undecided = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
        {
            bits[i] = samples[i] > high ? mask : 0;
            undecided |= (samples[i] >= low ? mask : 0) ^ bits[i];
        }
        if (undecided != 0)
            return false;
        for (std::size_t i = 0; i < kBlock; ++i)
            Put<kAssign>(words[i], bits[i] ^ flip);
        m_state = bits.back();
        return true;
    }

    std::int16_t m_high;
    std::int16_t m_low;
    std::uint16_t m_mask;
    std::uint16_t m_flip;
    std::uint16_t m_state;
};

constexpr std::size_t kPerVector = sizeof(__m128i) / sizeof(std::int16_t);
constexpr std::size_t kVectorsPerBlock = Comparator::kBlock / kPerVector;
using VectorBlock = __m128i[kVectorsPerBlock];

/// The words of a block for all the comparators at once, each vector of samples read once, when no sample lies
/// between the thresholds of any of them; the comparators then settle. False, with nothing done, for any other block.
bool DecisiveBlock(std::span<Comparator> comparators, std::span<const Comparator::Lanes> lanes,
                   const std::int16_t* samples, VectorBlock& words)
{
    __m128i decided = _mm_set1_epi16(-1);
    for (std::size_t v = 0; v < kVectorsPerBlock; ++v)
    {
        __m128i vector;
        std::memcpy(&vector, samples + v * kPerVector, sizeof vector);
        __m128i bits = _mm_setzero_si128();
        for (const Comparator::Lanes& lane : lanes)
        {
            const __m128i above = _mm_cmpgt_epi16(vector, lane.high);
            decided = _mm_and_si128(decided, _mm_or_si128(above, _mm_cmplt_epi16(vector, lane.low)));
            bits = _mm_or_si128(bits, _mm_xor_si128(_mm_and_si128(above, lane.mask), lane.flip));
        }
        words[v] = bits;
    }
    if (_mm_movemask_epi8(decided) != 0xFFFF)
        return false;
    for (Comparator& comparator : comparators)
        comparator.Settle(samples[Comparator::kBlock - 1]);
    return true;
}

/// The lines of one channel, which read each block of its samples in turn while it is in the cache. The first
/// comparator sets the words when `assign`, and every other one ORs its bit into them.
void RunTogether(std::span<Comparator> comparators, std::span<const std::int16_t> samples, std::uint16_t* words,
                 bool assign)
{
    const auto runBlock = [&](std::size_t done, std::size_t count, std::uint16_t* to, bool assignFirst) {
        for (std::size_t i = 0; i < comparators.size(); ++i)
        {
            if (assignFirst && i == 0)
                comparators[i].RunBlock<true>(samples.data() + done, count, to);
            else
                comparators[i].RunBlock<false>(samples.data() + done, count, to);
        }
    };
    std::vector<Comparator::Lanes> lanes;
    for (const Comparator& comparator : comparators)
        lanes.push_back(comparator.VectorLanes());
    VectorBlock vectors;
    std::size_t done = 0;
    if (assign)
    {
        // Up to the first aligned word one by one, then whole blocks through stores that bypass the cache: the
        // decoder reads the stream long after, from memory in any case, and the processor need not read the words
        // before it writes them.
        const std::size_t misaligned = reinterpret_cast<std::uintptr_t>(words) % sizeof(__m128i) / sizeof(words[0]);
        const std::size_t lead = std::min(samples.size(), misaligned == 0 ? 0 : kPerVector - misaligned);
        runBlock(0, lead, words, true);
        std::array<std::uint16_t, Comparator::kBlock> block;
        for (done = lead; done + Comparator::kBlock <= samples.size(); done += Comparator::kBlock)
        {
            if (!DecisiveBlock(comparators, lanes, samples.data() + done, vectors))
            {
                runBlock(done, Comparator::kBlock, block.data(), true);
                std::memcpy(vectors, block.data(), sizeof block);
            }
            for (std::size_t v = 0; v < kVectorsPerBlock; ++v)
                _mm_stream_si128(reinterpret_cast<__m128i*>(words + done + v * kPerVector), vectors[v]);
        }
        _mm_sfence();
    }
    for (; done + Comparator::kBlock <= samples.size(); done += Comparator::kBlock)
    {
        if (!DecisiveBlock(comparators, lanes, samples.data() + done, vectors))
        {
            runBlock(done, Comparator::kBlock, words + done, false);
            continue;
        }
        for (std::size_t v = 0; v < kVectorsPerBlock; ++v)
        {
            __m128i present;
            std::memcpy(&present, words + done + v * kPerVector, sizeof present);
            present = _mm_or_si128(present, vectors[v]);
            std::memcpy(words + done + v * kPerVector, &present, sizeof present);
        }
    }
    for (; done < samples.size(); done += Comparator::kBlock)
        runBlock(done, std::min(Comparator::kBlock, samples.size() - done), words + done, assign);
}

/// Repeats the present output of all the comparators.
void Hold(std::span<const Comparator> comparators, std::span<std::uint16_t> words, bool assign)
{
    std::uint16_t bits = 0;
    for (const Comparator& comparator : comparators)
        bits |= comparator.Output();
    for (std::uint16_t& word : words)
        word = assign ? bits : word | bits;
}

/// By how many samples a channel's unit lags the first unit.
std::int64_t UnitShift(const FrameView& frame, int channel)
{
    const auto& offsets = frame.Block().triggerOffsetPs;
    return SaturatingSub(offsets[UnitOf(channel)], offsets[0]) / std::max<std::int64_t>(frame.SamplePeriod(), 1);
}

} // namespace

bool BitStreamBuffer::Reset(int length)
{
    const std::size_t used = std::min(m_length + 1, m_pBitStream.size());
    m_length = static_cast<std::size_t>(std::max(length, 0));
    if (m_length < m_pBitStream.size())
    {
        // The lines set every word of the stream; beyond it the buffer stays 0.
        if (used > m_length)
            std::fill(m_pBitStream.begin() + static_cast<std::ptrdiff_t>(m_length),
                      m_pBitStream.begin() + static_cast<std::ptrdiff_t>(used), 0);
        return true;
    }
    try
    {
        m_pBitStream = std::vector<std::uint16_t>(); // first, so that two long streams are never held at once
        m_pBitStream.resize(m_length + kSpareWords);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        m_length = 0;
        return false;
    }
}

void BitStreamBuffer::LinesToBits(const FrameView& frame, std::span<const LineSource> lines,
                                  const std::function<bool(int channel)>& mirrored)
{
    bool assign = true;
    std::vector<bool> taken(lines.size());
    std::vector<LineSource> channelLines;
    for (std::size_t first = 0; first < lines.size(); ++first)
    {
        if (taken[first])
            continue;
        channelLines.clear();
        for (std::size_t i = first; i < lines.size(); ++i)
        {
            if (lines[i].channel == lines[first].channel)
            {
                channelLines.push_back(lines[i]);
                taken[i] = true;
            }
        }
        if (ChannelToBits(frame, channelLines, mirrored, assign))
            assign = false;
    }
    if (assign)
        std::fill_n(m_pBitStream.begin(), m_length, 0);
}

bool BitStreamBuffer::ChannelToBits(const FrameView& frame, std::span<const LineSource> lines,
                                    const std::function<bool(int channel)>& isMirrored, bool assign)
{
    const int channel = lines.front().channel;
    if (channel < 0 || channel >= frame.ChannelCount() || m_length == 0)
        return false;
    const std::span<const std::int16_t> samples = frame.Samples(channel);
    if (samples.empty())
        return false;

    // Mirroring the level about the zero code and inverting the result is the same as mirroring every sample.
    const bool mirrored = isMirrored(channel);
    const ChannelCalibration calibration = frame.Calibration(channel);
    std::vector<Comparator> comparators;
    for (const LineSource& line : lines)
    {
        const double code = calibration.CodeOf(static_cast<double>(line.levelUv) / 1000);
        const double level = mirrored ? 2 * calibration.zeroCode - code : code;
        comparators.emplace_back(level, samples.front(), line.bit, line.invert != mirrored);
    }

    // Word i comes from sample i - shift; beyond either end of the samples the lines stay as they are there.
    const auto length = static_cast<std::int64_t>(m_length);
    const std::int64_t shift = std::clamp<std::int64_t>(UnitShift(frame, channel), 1 - std::ssize(samples), length);
    const auto firstWord = static_cast<std::size_t>(std::clamp<std::int64_t>(shift, 1, length));
    const auto following = samples.subspan(static_cast<std::size_t>(static_cast<std::int64_t>(firstWord) - shift));
    const std::size_t count = std::min(following.size(), m_length - firstWord);

    const std::span words = std::span(m_pBitStream).first(m_length);
    Hold(comparators, words.first(firstWord), assign);
    RunTogether(comparators, following.first(count), words.data() + firstWord, assign);
    Hold(comparators, words.subspan(firstWord + count), assign);
    return true;
}

void BitStreamBuffer::Close()
{
    if (m_length > 0)
        m_pBitStream[m_length] = m_pBitStream[m_length - 1] == 0 ? 1 : 0;
}

} // namespace kiv
