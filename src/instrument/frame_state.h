// The captured frame: its samples and their description. All of it is guarded by the drawing lock.
#pragma once

#include "hwapi/acq_param_block.h"
#include "instrument/sync.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace kiv
{

// One buffer per unit, in two halves: one for each channel.
class SampleBuffers
{
public:
    // Enough for the longest frame of the units that are calibrated by software.
    static constexpr int kInitialHalf = 2'097'168;

    // Replaces all buffers by zeroed ones. The old ones go first, so that the longest record is never held twice.
    // False, with no buffers left, when memory is short. Follow it with AttachSampleBuffers.
    [[nodiscard]] bool Allocate(int unitCount, int samplesPerHalf);
    void Release();

    int UnitCount() const { return static_cast<int>(m_pSampleBuf.size()); }
    int SamplesPerHalf() const { return m_iSampleHalf; }

    // The channel's half; empty when its unit has no buffer.
    std::span<std::int16_t> Half(int channel) const;

private:
    struct Free
    {
        void operator()(std::int16_t* samples) const { std::free(samples); }
    };

    std::vector<std::unique_ptr<std::int16_t[], Free>> m_pSampleBuf;
    int m_iSampleHalf = 0;
};

// The frame that the remote LOCK command froze. The block's pointers lead into m_pWork.
struct LockedFrame
{
    AcqParamBlock m_LockBlock;
    PerChannel<std::vector<std::int16_t>> m_pWork;
    bool m_fCopied = false; // the last LOCK copied its frame; a frame too long for a copy leaves this false
};

// The sin(x)/x view of a channel, in thousandths of a code; the screen shows entries 200 to 599.
using InterpolatedValues = std::array<std::int32_t, 900>;

// The part of the record that the screen shows, in the buffers and in picoseconds from the trigger.
struct ScreenWindow
{
    std::int32_t firstSample = 0;
    std::int32_t lastSample = 0;
    std::int32_t triggerIndex = 0;
    std::int64_t startPs = 0;
    std::int64_t endPs = 0;
};

// The frame's samples are read through a FrameView (instrument/frame_view.h); what other subsystems change of its
// description goes through the operations here. Hold the drawing lock for all of them.
struct FrameState
{
    // Call after any change of the samples or of their description: what was computed from them is then stale.
    void MarkChanged() { ++serial; }

    void PlaceScreenWindow(const ScreenWindow& window);
    // The screen shows m_pInterp, `factor` values per sample, its entries `first` to `last`.
    void ShowInterpolated(int factor, int first, int last);
    void HideInterpolated() { m_AcqBlock.viewFlags &= ~AcqParamBlock::kInterpolated; }
    // The screen shows no frame until the next one comes.
    void Discard();

    // Takes the description of a frame that lies in these buffers already, from a peer or from before roll mode;
    // the buffers stay, and the count is cut to what they hold.
    void AdoptDescription(const AcqParamBlock& block);
    // Takes a frame that a file brought, with its buffers.
    void Adopt(SampleBuffers&& samples, const AcqParamBlock& block);
    // A logger recording replayed as a roll record: its samples come from its file, not from the buffers, whose count
    // never goes beyond what they hold.
    void DescribeRecording(std::int64_t sampleRate, int sampleCount);
    // The converter bits of the roll stream, which a logger file brings.
    void SetStreamBits(int bits) { m_AcqBlock.adcBits = bits; }

    AcqParamBlock m_AcqBlock;
    SampleBuffers buffers;
    PerChannel<InterpolatedValues> m_pInterp{};
    LockedFrame locked;

    // These may be used without the lock.
    Atomic<std::uint32_t> serial;
    AtomicFlag m_fFrameValid;  // the buffers hold a frame
    AtomicFlag m_fNewData;     // set with each frame, for the screen composition
    Atomic<int> m_iFramePhase; // the frame count modulo 8
};

} // namespace kiv
