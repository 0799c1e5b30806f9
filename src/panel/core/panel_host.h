// What the panel's portable handlers need of the windows and of the other subsystems. Unless an operation says
// otherwise, it is called on the user-interface thread with no lock held.
#pragma once

#include "hwapi/hardware_library.h"
#include "hwapi/trigger_record.h"
#include "widgets/core/trig_sel_params.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kiv
{

/// The files that the user is asked to name.
enum class PanelFile
{
    SetupToSave,
    SetupToLoad,
    LoggerToImport,
    LoggerToSave,
    LoggerTextToSave,
};

/// The main window, as far as Shell does not cover it.
class PanelWindow
{
public:
    virtual ~PanelWindow() = default;

    /// Runs the pop-up list, whose anchor is in client coordinates. Empty when it is cancelled.
    virtual std::optional<int> Pick(const TrigSelParams& list) = 0;
    virtual std::optional<std::filesystem::path> AskFile(PanelFile file) = 0;
    /// Shows the scroll bar for the B-Event count beside the panel.
    virtual void ShowEventCountBar() = 0;
    virtual void OnLanguageChanged() = 0;
    virtual void Minimize() = 0;
    virtual void ReleasePointer() = 0;
};

/// The modal dialogs that edit the instrument's state themselves.
enum class PanelDialog
{
    DelayTrig,
    HoldOff,
    BusTrigger, ///< that of the trigger type in force
    Offset,
    VoltageProbe,
    CurrentProbe,
    Decode,
    Logger,
    Tcpip,
    TrigLaunch,
    PdInfo,
    PassFail,
    HotKey,
    KivConfig,
    SaveLoad,
};

class PanelDialogs
{
public:
    virtual ~PanelDialogs() = default;

    /// True when the dialog ended with OK.
    virtual bool Run(PanelDialog dialog) = 0;

    // These give nothing when they are cancelled.

    /// Edits the trigger record's qualifier time and gives the comparison chosen. Without one it offers none.
    virtual std::optional<TimeComparison> RunPulseWidth(std::optional<TimeComparison> comparison) = 0;
    /// Edits the video line and standard, and gives what the hardware has to count lines by.
    virtual std::optional<VideoLineBlock> RunVideo() = 0;
    virtual std::optional<std::int32_t> AskFrequency(std::int32_t hertz) = 0;
    virtual std::optional<std::int32_t> AskVoltage(std::int32_t millivolts) = 0;
};

class PanelCapture
{
public:
    virtual ~PanelCapture() = default;

    virtual void ArmCapture() = 0;
    virtual void SetRelay(int unit, Relay relay, int value) = 0;
    virtual void RequestCaptureStop() = 0;
    /// Any thread.
    virtual bool IsCaptureThreadAlive() const = 0;
};

class PanelAnalysis
{
public:
    virtual ~PanelAnalysis() = default;

    /// Measures the frame in the buffers again. Any thread.
    virtual void UpdateMeasurements() = 0;
    virtual void ResetStatistics() = 0;
    /// Shows the voltmeter window, or hides it when it is shown.
    virtual void ToggleVoltmeter() = 0;
    /// With m_fDecodeOn, decodes the frame and shows it in the Report window; without, hides that window.
    virtual void UpdateReportWindow() = 0;
    /// Measures the marked area (m_iAreaStart to m_iAreaEnd) and shows the table until the user closes it.
    virtual void ShowAreaMeasurement() = 0;
};

/// Which setups a setup file is to hold or to give.
enum class SetupFileScope
{
    Current,
    All,
};

class PanelFiles
{
public:
    virtual ~PanelFiles() = default;

    virtual void RecallSetup(int slot) = 0;
    /// The slot's time in m_i64SetupTime is already set.
    virtual void SaveSetupSlot(int slot) = 0;
    virtual void DeleteSetupSlot(int slot) = 0;
    /// Sends the slot's line for an external instrument on COM1.
    virtual void SendInstrumentLine(int slot) = 0;

    virtual void ExportSetupFile(const std::filesystem::path& file, SetupFileScope scope) = 0;
    virtual void ImportSetupFile(const std::filesystem::path& file, SetupFileScope scope) = 0;
    /// Loads the waveform file that a remote command has named, or else asks for one.
    virtual void LoadKivFile() = 0;
};

class PanelRemote
{
public:
    virtual ~PanelRemote() = default;

    virtual void ShowVisaMonitor(bool show) = 0;

    /// False when the server could not even be set up.
    virtual bool StartWebServer() = 0;
    virtual void StopWebServer() = 0;

    /// Puts the local settings aside and expects a working link: this copy becomes a remote viewer.
    virtual void PushLocalState() = 0;
    virtual void PopLocalState() = 0;
    /// Mirrors an action of the viewer; the answer is not used.
    virtual void SendServerRequest(std::string_view request) = 0;
};

struct PanelHost
{
    PanelWindow& window;
    PanelDialogs& dialogs;
    PanelCapture& capture;
    PanelAnalysis& analysis;
    PanelFiles& files;
    PanelRemote& remote;
};

} // namespace kiv
