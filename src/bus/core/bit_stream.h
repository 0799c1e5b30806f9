// The bit stream that a decoder library reads: the channels of a frame, each thresholded into one bit of a word.
#pragma once

#include "hwapi/channels.h"
#include "instrument/frame_view.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kiv
{

/// Where one line of a bus comes from.
struct LineSource
{
    int bit = 0;
    int channel = 0;          ///< one that the frame lacks gives a line of 0
    std::int64_t levelUv = 0; ///< at the input, with the channel's offset taken out
    bool invert = false;
};

class BitStreamBuffer
{
public:
    /// Thresholds are this many codes apart from the level in either direction, so that noise makes no edges.
    static constexpr int kHysteresisCodes = 10;

    /// Makes room for `length` words and the closing word, all 0. False when memory is short.
    [[nodiscard]] bool Reset(int length);

    /// Adds one line, moved in time onto the samples of the first unit. `mirrored` is for a channel that the screen
    /// inverts, its codes being those of the signal as it is.
    void ChannelToBits(const FrameView& frame, const LineSource& line, bool mirrored);

    /// Ends the stream with a word that differs from the last one.
    void Close();

    /// The whole buffer, which is longer than the stream and only ever grows.
    std::span<const std::uint16_t> Words() const { return m_pBitStream; }

private:
    std::vector<std::uint16_t> m_pBitStream;
    std::size_t m_length = 0;
};

} // namespace kiv
