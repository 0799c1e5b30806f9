// The bit stream that a decoder library reads: the channels of a frame, each thresholded into one bit of a word.
#pragma once

#include "hwapi/channels.h"
#include "instrument/frame_view.h"

#include <cstdint>
#include <functional>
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

    /// Makes room for `length` words and the closing word, which is 0; the buffer beyond it is 0 too. The words of
    /// the stream are left to LinesToBits.
    [[nodiscard]] bool Reset(int length);

    /// Sets every word of the stream from the lines, each thresholded into its bit and moved in time onto the samples
    /// of the first unit; the lines of one channel share one pass over its samples. A line on a channel that the frame
    /// lacks is 0. `mirrored` is true for a channel that the screen inverts, its codes being those of the signal as it
    /// is.
    void LinesToBits(const FrameView& frame, std::span<const LineSource> lines,
                     const std::function<bool(int channel)>& mirrored);

    /// Ends the stream with a word that differs from the last one.
    void Close();

    /// The whole buffer, which is longer than the stream and only ever grows.
    std::span<const std::uint16_t> Words() const { return m_pBitStream; }

private:
    /// Lines of one channel; the first sets the words when `assign`, else all OR their bits in. False when the frame
    /// has none of the channel's samples, with nothing done.
    bool ChannelToBits(const FrameView& frame, std::span<const LineSource> lines,
                       const std::function<bool(int channel)>& mirrored, bool assign);

    std::vector<std::uint16_t> m_pBitStream;
    std::size_t m_length = 0;
};

} // namespace kiv
