// The acquire modes that combine each frame with those before it, in place: average and envelope.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hwapi/channels.h"

namespace kiv
{

struct Instrument;

/// The longest frame of which several are kept; longer ones are averaged as a running mean and have no envelope.
inline constexpr int kLongestKeptFrame = 16384;

/// The last frames of one channel, and their mean.
class FrameRing
{
public:
    /// Makes room for `slots` frames of `length` values. What it held stays valid only when both are unchanged.
    void Shape(int slots, std::size_t length);
    [[nodiscard]] std::span<std::int32_t> Slot(int slot);
    /// The mean of the slots before `filled`; valid until the next call.
    std::span<const std::int32_t> Mean(int filled);

private:
    std::vector<std::int32_t> m_frames;
    std::vector<std::int32_t> m_mean;
};

/// Belongs to the capture thread, which holds the drawing lock while it calls.
class FrameAverager
{
public:
    /// The next frame starts a new mean.
    void Reset() { m_iAvgCount = m_iAvgRingIdx = 0; }

    /// Replaces the frame by the mean so far, every frame shifted onto its exact trigger time. False the one time that
    /// memory runs out; from then on frames are left as they are.
    bool AverageFrames(Instrument& instrument);

private:
    void AverageColumns(Instrument& instrument, int channel);
    void AverageInRing(Instrument& instrument, int channel);
    void AverageRunning(Instrument& instrument, int channel);

    PerChannel<FrameRing> m_ppFrameRing;
    PerChannel<std::vector<std::int16_t>> m_pAvgOut;
    int m_iAvgRingLen = 0;
    int m_iAvgRingIdx = 0;
    int m_iAvgCount = 0; ///< frames before the current one, up to the ring's length
    std::int32_t m_channels = 0;
    bool m_ofColumns = false;
    bool m_fAvgMemFail = false;
};

/// Belongs to the capture thread, which holds the drawing lock while it calls.
class FrameEnvelope
{
public:
    /// The next frame starts a new envelope.
    void Reset() { m_iEnvCount = 0; }

    /// Widens the frame's pairs of a maximum and a minimum to those of the frames before it.
    void EnvelopeFrames(Instrument& instrument);

private:
    PerChannel<std::vector<std::int16_t>> m_envelope;
    std::uint32_t m_iEnvCount = 0;
    std::int32_t m_channels = 0;
};

} // namespace kiv
