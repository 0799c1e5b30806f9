// A captured frame as the code that reads samples sees it: spans of codes, their calibration and the time axis.
#pragma once

#include "hwapi/acq_param_block.h"
#include "instrument/scales.h"

#include <cstdint>
#include <span>

namespace kiv
{

struct Instrument;

// What the codes of one channel mean.
struct ChannelCalibration
{
    // At the input, with the channel's offset still in the signal.
    double Millivolts(double code) const { return (code - zeroCode) * gainMv + baseMv; }

    // At the probe tip, with the offset taken out.
    double TipMicrovolts(double code) const { return (Millivolts(code) * 1e3 - offsetVolts * 1e6) * probe; }

    // The code of a level at the input, the offset taken out.
    double CodeOf(double millivolts) const { return zeroCode + (millivolts + offsetVolts * 1e3 - baseMv) / gainMv; }

    bool operator==(const ChannelCalibration&) const = default;

    double zeroCode = 0;
    double gainMv = 1; // per code
    double baseMv = 0;
    double offsetVolts = 0;
    std::int32_t probe = 1;
};

// Evenly spaced values, in picoseconds from the trigger.
struct TimeAxis
{
    std::int64_t TimeOf(std::int64_t index) const { return start + index * period; }
    std::int64_t End() const { return TimeOf(count); } // one period after the last value

    std::int64_t start = 0;
    std::int64_t period = 1;
    std::int64_t count = 0;
};

// Owns nothing: valid while the block and its buffers are, which for the live frame means under the drawing lock.
class FrameView
{
public:
    FrameView(const AcqParamBlock& block, int channelCount, bool onBoardCal)
        : m_block(&block), m_channelCount(channelCount), m_onBoardCal(onBoardCal)
    {
    }

    const AcqParamBlock& Block() const { return *m_block; }
    int ChannelCount() const { return m_channelCount; }
    bool IsOnBoardCal() const { return m_onBoardCal; }

    // The buffers hold no samples: no frame came yet, or it was discarded.
    bool IsEmpty() const { return m_block->sampleCount <= 0; }

    // Whether the channel is present and was captured in this frame.
    bool HasData(int channel) const;

    // All of the channel's buffer, which is longer than the record; empty for a channel that is not present.
    std::span<const std::int16_t> Samples(int channel) const;
    ChannelCalibration Calibration(int channel) const;

    std::int64_t SamplePeriod() const { return PeriodOfRate(m_block->sampleRate); }

    // The times of Samples(): the trigger lies the frame's time offset right of the middle sample.
    TimeAxis Axis() const;

private:
    const AcqParamBlock* m_block;
    int m_channelCount;
    bool m_onBoardCal;
};

// The frame in the sample buffers, and the one that the remote LOCK command froze.
FrameView LiveFrameView(const Instrument& instrument);
FrameView LockedFrameView(const Instrument& instrument);

// The live frame's samples of a channel as far as its buffer really holds them: a block may claim more than the
// buffers that a later allocation left. Hold the drawing lock.
std::span<const std::int16_t> HeldSamples(const Instrument& instrument, int channel);

// The kRollRingLength codes of a channel that roll mode streams into, round and round, at the start of its buffer;
// empty while the buffers are shorter. Hold the drawing lock.
std::span<const std::int16_t> RollRing(const Instrument& instrument, int channel);

} // namespace kiv
