// Ties acquisition to the main window's messages, to the subsystems that work on its frames, and to Windows.
#pragma once

#include "acquisition/awg_cal.h"
#include "acquisition/core/acquisition.h"
#include "acquisition/device_watch.h"

namespace kiv
{

class CKivDlg;

class AcquisitionWiring final : private ScaleControls,
                                private FrameConsumers,
                                private CaptureFiles,
                                private AcquisitionHost,
                                public Acquisition
{
public:
    explicit AcquisitionWiring(CKivDlg& main);

    /// The engineering hot key's dialog.
    void ShowAwgCalibration();
    /// Before the settings are saved.
    void OnDestroy();

private:
    void OnDeviceChange(const win::Message& message);
    void OnActivate(const win::Message& message);
    void RunUndoHint();

    // ScaleControls
    void SetRollMode(bool on) override;
    void SendAcquireSettings() override;
    void SetTimeDiv(std::int64_t timeDiv) override;
    void ResendChannel(int channel) override;

    // FrameConsumers
    void DecodeFrame() override;
    void PrepareSpectrum(int sampleCount) override;
    void UpdateMeasurements() override;
    void EvaluatePassFail() override;
    void OnChannelCountChanged() override;

    // CaptureFiles
    void QuickSave() override;
    void SaveLogFile(std::filesystem::path& rawFile) override;
    void LoadLogFile(std::filesystem::path& rawFile) override;
    bool CanLoadLogFile() override;
    void SaveSetupSlot(int slot) override;
    void RecallSetup(int slot) override;

    // AcquisitionHost
    void SetPriority(CapturePriority priority) override;
    void LaunchProgram(std::string_view commandLine) override;
    void SendServerRequest(std::string_view request) override;
    void SuspendVoltmeter(bool suspended) override;
    void ShowUndoHint() override;

    CKivDlg& m_main;
    DeviceWatch m_deviceWatch;
    AwgCal m_awgCal;
    bool m_voltmeterWasVisible = false;
};

} // namespace kiv
