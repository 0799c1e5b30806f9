// The two ends of one capture: sending the settings and arming the units, and reading the frame that results.
#pragma once

#include <atomic>
#include <cstdint>

#include "acquisition/core/links.h"
#include "hwapi/trigger_record.h"

namespace kiv
{

/// Any thread may call any operation; they take the arming lock and the drawing lock themselves.
class Arming
{
public:
    explicit Arming(const AcquisitionLinks& links);

    /// See Acquisition::ArmCapture.
    bool ArmCapture(bool autoFrame, bool full = false);
    /// ArmCapture after UpdateDecimation.
    bool Rearm(bool autoFrame);

    /// Reads the finished frame into the sample buffers and completes its description, so that nobody sees one without
    /// the other. False, with the last frame left in place, when there is none.
    bool ReadFrame(int flags = 0);

    /// Notes a change of the signal path that neither the trigger record nor the frame's description shows.
    void MarkChanged() { m_fTrigChanged = true; }
    /// Whether the trigger record or the signal path has changed since the last call.
    bool TakeChanged() { return m_fTrigChanged.exchange(false); }

    /// Falls back to the shortest record.
    void UseShortestRecord();

private:
    void PrepareRecord();
    [[nodiscard]] bool ProvideBuffers();
    void SendResolution();
    void SendSettings();
    void SendTriggerRecord();
    bool Capture(bool autoFrame);
    void DescribeFrame();

    Instrument& m_instrument;
    HardwareLibrary& m_hardware;
    Shell& m_shell;
    std::atomic<bool> m_fTrigChanged = true;

    // Under the arming lock.
    TriggerRecord m_LastSentTrig;
    std::int32_t m_iLastHwBits = 0;
    std::int32_t m_iLastTrPos = 0;
    std::int32_t m_armedSamples = 0; ///< what the next read will write into each buffer
};

} // namespace kiv
