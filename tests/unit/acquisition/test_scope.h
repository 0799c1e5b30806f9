// A whole oscilloscope without a window: acquisition on simulated units, with the test as its user-interface thread.
#pragma once

#include "acquisition/core/acquisition.h"
#include "files/core/log_map_file.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "kivrun/core/simulator.h"
#include "unit/support/fake_shell.h"
#include "unit/support/folders.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace kiv::test
{

/// The rig of one unit with 1x probes.
std::string OneUnit(std::string_view model, std::string_view ch1, std::string_view ch2 = "none");

inline constexpr std::string_view kOnBoard = "0x7A53";
inline constexpr std::string_view kSoftware = "0xABCE";
inline constexpr std::string_view kVariant = "0xABCE\nvariant = yes";

/// What a channel of the frame shows within the record, in millivolts at the input.
struct Trace
{
    double minimum = 0;
    double maximum = 0;
    double atTrigger = 0;

    double Swing() const { return maximum - minimum; }
};

class TestScope : public Instrument,
                  private ScaleControls,
                  private FrameConsumers,
                  private CaptureFiles,
                  private AcquisitionHost
{
public:
    /// Detects the units of `rig` (none: demo mode) and loads the settings in `documents`, or first-use ones.
    explicit TestScope(std::string_view rig = {}, const std::filesystem::path& documents = {});
    ~TestScope() override;

    /// Sets the inputs up and starts the capture thread.
    void Start();
    /// Handles posted messages until `condition` holds. Throws when it does not within a minute.
    void Until(const std::function<bool()>& condition);
    /// Until so many more frames have been processed.
    void AwaitFrames(int count);
    /// Until the stopped capture loop has looked at the units so many more times.
    void AwaitStopCycles(int count);
    /// Ends the capture thread, after which the settings may be edited and the frame looked at.
    void Halt();
    /// Start, AwaitFrames, Halt.
    void Capture(int frames);
    /// Toggles, and waits until that is done.
    void PressRunStop();

    /// The calls of acquisition's links, and the steps of each frame, since the last time.
    std::vector<std::string> TakeCalls();
    Trace TraceOf(int channel) const;
    bool HardwareGot(std::string_view call) const;

    /// Set before Start; runs on the capture thread, in place of the measurements.
    std::function<void()> onFrame;
    /// Whether a logger file to import passes the check.
    std::atomic<bool> logFileReadable = true;

    ScratchFolder folder;
    sim::Simulator hardware;
    FakeShell shell;
    LogMapFile logMap;
    Acquisition acquisition;

private:
    void Dispatch(const ShellMessage& message);
    void Note(std::string call);

    void SetRollMode(bool on) override;
    void SendAcquireSettings() override {}
    void SetTimeDiv(std::int64_t timeDiv) override { timeBase.i64TimeDiv = timeDiv; }
    void ResendChannel(int /*channel*/) override {}
    void DecodeFrame() override { Note("decode"); }
    void PrepareSpectrum(int /*sampleCount*/) override { Note("spectrum"); }
    void UpdateMeasurements() override;
    void EvaluatePassFail() override;
    void OnChannelCountChanged() override { Note("channels"); }
    void QuickSave() override { Note("quicksave"); }
    void SaveLogFile(std::filesystem::path& rawFile) override;
    void LoadLogFile(std::filesystem::path& /*rawFile*/) override { Note("load log"); }
    bool CanLoadLogFile() override
    {
        Note("check log");
        return logFileReadable;
    }
    void SaveSetupSlot(int slot) override { Note("save setup " + std::to_string(slot)); }
    void RecallSetup(int slot) override { Note("recall setup " + std::to_string(slot)); }
    void SetPriority(CapturePriority /*priority*/) override {}
    void LaunchProgram(std::string_view commandLine) override { Note("launch " + std::string(commandLine)); }
    void SendServerRequest(std::string_view request) override { Note(std::string(request)); }
    void SuspendVoltmeter(bool /*suspended*/) override {}
    void ShowUndoHint() override { Note("hint"); }

    std::mutex m_lock; ///< Guards the two lists.
    std::deque<ShellMessage> m_posted;
    std::vector<std::string> m_calls;
    std::atomic<int> m_frames = 0;
};

} // namespace kiv::test
