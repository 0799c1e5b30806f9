#include "bus/core/bit_stream.h"

#include "base/arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace kiv
{
namespace
{

constexpr std::size_t kSpareWords = 1024;

/// A comparator with hysteresis that ORs its output into one bit of the words.
class Comparator
{
public:
    Comparator(double level, std::int16_t firstSample, int bit, bool invert)
        : m_high(SaturateCast<std::int16_t>(std::floor(level + BitStreamBuffer::kHysteresisCodes))),
          m_low(SaturateCast<std::int16_t>(std::ceil(level - BitStreamBuffer::kHysteresisCodes))),
          m_mask(static_cast<std::uint16_t>(1 << bit)), m_flip(invert ? m_mask : 0),
          m_state(firstSample > level ? m_mask : 0)
    {
    }

    /// Repeats the present output.
    void Hold(std::span<std::uint16_t> words) const
    {
        for (std::uint16_t& word : words)
            word |= m_state ^ m_flip;
    }

    void Run(std::span<const std::int16_t> samples, std::uint16_t* words)
    {
        std::size_t done = 0;
        for (; done + kBlock <= samples.size(); done += kBlock)
        {
            if (!RunDecisiveBlock(&samples[done], words + done))
                RunOneByOne(samples.subspan(done, kBlock), words + done);
        }
        RunOneByOne(samples.subspan(done), words + done);
    }

private:
    static constexpr std::size_t kBlock = 32;

    void RunOneByOne(std::span<const std::int16_t> samples, std::uint16_t* words)
    {
        std::uint16_t state = m_state;
        for (const std::int16_t sample : samples)
        {
            state = (sample > m_high ? m_mask : 0) | (sample < m_low ? 0 : state);
            *words++ |= state ^ m_flip;
        }
        m_state = state;
    }

    /// Where no sample lies between the thresholds, none depends on the one before, and the compiler can take many
    /// at once. That is nearly everywhere on a digital signal. False, with nothing done, for any other block.
    bool RunDecisiveBlock(const std::int16_t* samples, std::uint16_t* words)
    {
        std::array<std::uint16_t, kBlock> bits;
        std::uint16_t undecided = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
        {
            bits[i] = samples[i] > m_high ? m_mask : 0;
            undecided |= (samples[i] >= m_low ? m_mask : 0) ^ bits[i];
        }
        if (undecided != 0)
            return false;
        const std::uint16_t flip = m_flip;
        for (std::size_t i = 0; i < kBlock; ++i)
            words[i] |= bits[i] ^ flip;
        m_state = bits.back();
        return true;
    }

    std::int16_t m_high;
    std::int16_t m_low;
    std::uint16_t m_mask;
    std::uint16_t m_flip;
    std::uint16_t m_state;
};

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
        std::fill_n(m_pBitStream.begin(), used, 0);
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

void BitStreamBuffer::ChannelToBits(const FrameView& frame, const LineSource& line, bool mirrored)
{
    if (line.channel < 0 || line.channel >= frame.ChannelCount() || m_length == 0)
        return;
    const std::span<const std::int16_t> samples = frame.Samples(line.channel);
    if (samples.empty())
        return;

    // Mirroring the level about the zero code and inverting the result is the same as mirroring every sample.
    const ChannelCalibration calibration = frame.Calibration(line.channel);
    const double code = calibration.CodeOf(static_cast<double>(line.levelUv) / 1000);
    const double level = mirrored ? 2 * calibration.zeroCode - code : code;
    Comparator comparator(level, samples.front(), line.bit, line.invert != mirrored);

    // Word i comes from sample i - shift; beyond either end of the samples the line stays as it is there.
    const auto length = static_cast<std::int64_t>(m_length);
    const std::int64_t shift =
        std::clamp<std::int64_t>(UnitShift(frame, line.channel), 1 - std::ssize(samples), length);
    const auto firstWord = static_cast<std::size_t>(std::clamp<std::int64_t>(shift, 1, length));
    const auto following = samples.subspan(static_cast<std::size_t>(static_cast<std::int64_t>(firstWord) - shift));
    const std::size_t count = std::min(following.size(), m_length - firstWord);

    const std::span words = std::span(m_pBitStream).first(m_length);
    comparator.Hold(words.first(firstWord));
    comparator.Run(following.first(count), words.data() + firstWord);
    comparator.Hold(words.subspan(firstWord + count));
}

void BitStreamBuffer::Close()
{
    if (m_length > 0)
        m_pBitStream[m_length] = m_pBitStream[m_length - 1] == 0 ? 1 : 0;
}

} // namespace kiv
