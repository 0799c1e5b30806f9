// Turns the records that a unit streams in roll mode into pairs of sample codes.
#pragma once

#include "hwapi/roll_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kiv
{

/// The layout of the stream, which depends on the first unit.
enum class StreamFormat
{
    OnBoard8Bit, ///< any number of records; 10-bit fields biased by 128
    OnBoardWide, ///< any number of records; 16-bit codes, split over two bytes
    Variant,     ///< ten records; 10-bit fields biased by 512
    Sequenced,   ///< one record with a sequence number; 10-bit fields biased by 512
    Demo,        ///< as Sequenced, with plain codes and no key
};

/// One instant of the first unit's two channels.
using SamplePair = std::array<std::int16_t, 2>;

/// The decoder of one run of the stream. It drops the records sent while the unit settles and thins out the rest.
class RollDecoder
{
public:
    static constexpr std::size_t kBufferBytes = 65536;

    /// `swapped`: the trigger source is the second channel, which makes some formats send that channel first.
    /// `divider`: one record in so many is kept.
    void Restart(StreamFormat format, bool swapped, int divider);

    [[nodiscard]] StreamFormat Format() const { return m_format; }
    /// Where the library puts the records, and how many bytes to ask it for.
    [[nodiscard]] std::span<std::uint8_t> Buffer() { return m_buffer; }
    [[nodiscard]] int RequestBytes() const;

    /// Whether the records in the buffer report a press of the unit's Run/Stop key.
    [[nodiscard]] bool IsKeyPressed() const;
    /// The new samples in the buffer, valid until the next call. `delivered` is the count the library returned.
    std::span<const SamplePair> Decode(int delivered);
    /// The last Decode found no new record at all, kept or not.
    [[nodiscard]] bool IsIdle() const { return m_idle; }

private:
    using Record = std::span<const std::uint8_t>;

    void DecodeRecords(std::size_t count);
    void DecodeSequenced();
    [[nodiscard]] SamplePair SamplesOf(Record record) const;
    void Take(SamplePair samples);

    StreamFormat m_format = StreamFormat::Demo;
    bool m_swapped = false;
    bool m_idle = true;
    int m_divider = 1;
    int m_untilNextKept = 1;
    int m_settling = 0;
    std::uint8_t m_lastSequence = 0;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(kBufferBytes);
    std::vector<SamplePair> m_samples;
};

} // namespace kiv
