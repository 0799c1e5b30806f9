// Everything that happens to a frame between its reading and the next arming.
#pragma once

#include "acquisition/core/averaging.h"
#include "acquisition/core/links.h"
#include "acquisition/core/raw_dump.h"
#include "hwapi/acq_param_block.h"

namespace kiv
{

/// Belongs to the capture thread, which holds no lock while it calls.
class FrameProcessor
{
public:
    /// The longest frame that the remote LOCK command gets a copy of, in samples per channel.
    static constexpr int kLongestLockedFrame = 5'120'000;

    explicit FrameProcessor(const AcquisitionLinks& links) : m_links(links), m_instrument(links.instrument) {}

    /// `triggered`: not taken by Auto mode's time-out. `settingsChanged`: in a way that the frame does not show.
    void Process(bool triggered, bool settingsChanged);

private:
    void DumpIfAsked();
    void RestartAccumulationOnChange(bool settingsChanged);
    void LogIfDue(bool triggered);
    void SignalTrigger();
    void Accumulate();
    void LockIfAsked();

    AcquisitionLinks m_links;
    Instrument& m_instrument;
    RawFrameDump m_dump;
    FrameAverager m_averager;
    FrameEnvelope m_envelope;
    AcqParamBlock m_AcqSnapshot; ///< the frame with which the accumulation began
};

} // namespace kiv
