// What the file operations need from the rest of the program. They call it with no lock held.
#pragma once

#include "hwapi/hardware_library.h"
#include "instrument/panel_state.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kiv
{

class LogMapFile;
class Shell;
struct Instrument;

/// The front panel's setters, with all their consequences for the screen and the hardware. A logger file is loaded on
/// the capture thread, so all but ApplyTriggerType may be called there.
class FileControls
{
public:
    virtual ~FileControls() = default;

    virtual void SetTimeDiv(std::int64_t timeDiv) = 0;
    virtual void SetVoltDiv(int channel, std::int32_t millivolts) = 0;
    virtual void SetGround(int channel, std::int32_t position) = 0;
    virtual void SetRelay(int unit, Relay relay, int value) = 0;
    /// Applies the trigger record's type, shows the TRIGGER page and sends the record.
    virtual void ApplyTriggerType() = 0;
    /// Without a page, the one that is shown.
    virtual void BuildPanelPage(std::optional<PanelPage> page) = 0;
    [[nodiscard]] virtual bool IsCaptureThreadAlive() const = 0;
};

/// Those who work on loaded or exported waveforms. User-interface thread.
class FileAnalysis
{
public:
    virtual ~FileAnalysis() = default;

    /// The frame and the number of units are now those of a file: fit it to the screen and measure it.
    virtual void OnFrameLoaded() = 0;
    virtual void MeasureRef(int slot) = 0;
    /// The spectrum of the FFT source in the scale of the settings, two entries for each bin.
    virtual std::vector<double> ComputeSpectrum() = 0;
};

/// One kind of file, as the user is asked for it.
struct FileKind
{
    std::string_view m_strExportExt;    ///< without the dot
    std::string_view m_strExportFilter; ///< "CSV(*.csv)|*.csv|"
    bool m_fExportChannelNote = false;  ///< the channel's number is appended to the name of its file
};

/// What takes a window. User-interface thread. A question gives nothing when it is cancelled.
class FileWindows
{
public:
    virtual ~FileWindows() = default;

    /// Asks for a name and for the channels, which go to `m_iExportChSel`. The file may exist.
    virtual std::optional<std::filesystem::path> AskExportTarget(const FileKind& kind) = 0;
    /// Also asks for consent when the file exists.
    virtual std::optional<std::filesystem::path> AskFileToSave(const FileKind& kind) = 0;
    virtual std::optional<std::filesystem::path> AskFileToOpen(const FileKind& kind) = 0;

    /// Saves the oscilloscope screen in the format that the extension names: as shown, or drawn for white paper.
    [[nodiscard]] virtual bool SaveImage(const std::filesystem::path& path, bool onWhite) = 0;
    virtual void CopyScreenToClipboard() = 0;
};

/// Everything that the file operations work with. All of it outlives them.
struct FileLinks
{
    Instrument& instrument;
    HardwareLibrary& hardware;
    Shell& shell;
    LogMapFile& logMap;
    FileControls& controls;
    FileAnalysis& analysis;
    FileWindows& windows;
};

} // namespace kiv
