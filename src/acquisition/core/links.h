// What acquisition needs from the rest of the program. Unless noted, it calls these on its own threads, with no lock
// held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kiv
{

class HardwareLibrary;
class LogMapFile;
class Shell;
struct Instrument;

/// The setters of the front panel, with all their consequences for the screen and the hardware.
class ScaleControls
{
public:
    virtual ~ScaleControls() = default;

    /// Puts the triggered configuration aside when a roll run begins, and brings it back when the run ends.
    virtual void SetRollMode(bool on) = 0;
    /// Derives equivalent-time sampling and the decimation from the settings, and sends them.
    virtual void SendAcquireSettings() = 0;
    virtual void SetTimeDiv(std::int64_t timeDiv) = 0;
    /// Sends the channel's ground position and volts per division as they are.
    virtual void ResendChannel(int channel) = 0;
};

/// Those who work on each frame. They take the drawing lock themselves.
class FrameConsumers
{
public:
    virtual ~FrameConsumers() = default;

    /// Decodes the current bus, if any, and passes the result to the Report window.
    virtual void DecodeFrame() = 0;
    /// Lets the FFT engine grow for frames of that many samples.
    virtual void PrepareSpectrum(int sampleCount) = 0;
    virtual void UpdateMeasurements() = 0;
    virtual void EvaluatePassFail() = 0;
    /// The number of units has changed.
    virtual void OnChannelCountChanged() = 0;
};

/// The files that are written or read in step with the capture.
class CaptureFiles
{
public:
    virtual ~CaptureFiles() = default;

    virtual void QuickSave() = 0;
    /// `rawFile` is the temporary file behind the LogMapFile, or empty. Both may replace it by another, which
    /// acquisition deletes in the end.
    virtual void SaveLogFile(std::filesystem::path& rawFile) = 0;
    virtual void LoadLogFile(std::filesystem::path& rawFile) = 0;
    /// Whether the logger file to import can be loaded; says so to the user when not.
    virtual bool CanLoadLogFile() = 0;
    /// User-interface thread.
    virtual void SaveSetupSlot(int slot) = 0;
    virtual void RecallSetup(int slot) = 0;
};

enum class CapturePriority
{
    Lowest,
    Normal,
    Highest,
};

/// What takes the operating system or another window.
class AcquisitionHost
{
public:
    virtual ~AcquisitionHost() = default;

    /// Applies to the calling thread.
    virtual void SetPriority(CapturePriority priority) = 0;
    virtual void LaunchProgram(std::string_view commandLine) = 0;
    /// User-interface thread: mirrors a change to the server of a remote viewer.
    virtual void SendServerRequest(std::string_view request) = 0;
    /// Hides the voltmeter window while auto-set reads the voltmeter, and shows it again if it was visible.
    virtual void SuspendVoltmeter(bool suspended) = 0;
    /// Reminds the user that auto-set can be undone. Does not wait for the answer.
    virtual void ShowUndoHint() = 0;
};

/// Everything that the parts of acquisition work with. All of it outlives them.
struct AcquisitionLinks
{
    Instrument& instrument;
    HardwareLibrary& hardware;
    Shell& shell;
    LogMapFile& logMap;
    ScaleControls& controls;
    FrameConsumers& consumers;
    CaptureFiles& files;
    AcquisitionHost& host;
};

} // namespace kiv
