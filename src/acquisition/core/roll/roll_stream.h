// Roll mode: the first unit streams its two channels without a trigger, into the rings that the screen draws from and,
// while the logger is on, onto the disk.
#pragma once

#include <vector>

#include "acquisition/core/links.h"
#include "acquisition/core/roll/log_files.h"
#include "acquisition/core/roll/roll_decoder.h"
#include "acquisition/core/roll/roll_recorder.h"

namespace kiv
{

class Arming;
class Worker;

/// Belongs to the capture thread.
class RollStream
{
public:
    RollStream(const AcquisitionLinks& links, Arming& arming, const Worker& thread, LogFiles& logFiles);

    /// Streams, stops and restarts until roll mode is switched off or the thread is asked to stop.
    void Run();

private:
    void Cycle();
    void Stream();
    [[nodiscard]] int Fetch();

    // Starting, from an empty screen.
    void SetUp();
    void LimitTimeDiv();
    void DescribeStream(std::int64_t rate);
    void BeginRecording();

    // Storing.
    void Record(std::span<const SamplePair> samples);
    void StoreInRings();
    void ReadCalibration();

    // Stopping.
    void ToggleRunStop();
    void Stop();
    [[nodiscard]] bool ShowRecording();
    void ShowRings();
    void EndLogger();
    void ReportRecordingFailure();

    AcquisitionLinks m_links;
    Instrument& m_instrument;
    HardwareLibrary& m_hardware;
    Arming& m_arming;
    const Worker& m_thread;
    LogFiles& m_logFiles;

    RollDecoder m_decoder;
    RollRecorder m_recorder;
    std::vector<SamplePair> m_unstored; ///< samples that came while the screen was being drawn
};

} // namespace kiv
