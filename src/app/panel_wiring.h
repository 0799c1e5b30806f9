// Ties the front panel to the main window's messages, to its dialogs and to the subsystems that it operates.
#pragma once

#include "panel/core/panel.h"
#include "panel/event_count_bar.h"
#include "win/dialog.h"

namespace kiv
{

class CKivDlg;

class PanelWiring final : private PanelWindow,
                          private PanelDialogs,
                          private PanelCapture,
                          private PanelAnalysis,
                          private PanelFiles,
                          private PanelRemote,
                          public Panel
{
public:
    explicit PanelWiring(CKivDlg& main);

    EventCountBar EventCount() const;

private:
    win::Reply OnWindowCommand(const win::Message& message);
    void OnSetMode(const win::Message& message);

    // PanelWindow
    std::optional<int> Pick(const TrigSelParams& list) override;
    std::optional<std::filesystem::path> AskFile(PanelFile file) override;
    void ShowEventCountBar() override;
    void OnLanguageChanged() override;
    void Minimize() override;
    void ReleasePointer() override;

    // PanelCapture
    void ArmCapture() override;
    void SetRelay(int unit, Relay relay, int value) override;
    void RequestCaptureStop() override;
    bool IsCaptureThreadAlive() const override;

    // PanelAnalysis
    void UpdateMeasurements() override;
    void ResetStatistics() override;
    void ToggleVoltmeter() override;
    void UpdateReportWindow() override;
    void ShowAreaMeasurement() override;

    // PanelDialogs (panel_wiring_dialogs.cpp)
    bool Run(PanelDialog dialog) override;
    bool Accepted(win::Dialog&& dialog) const;
    std::optional<TimeComparison> RunPulseWidth(std::optional<TimeComparison> comparison) override;
    std::optional<VideoLineBlock> RunVideo() override;
    std::optional<std::int32_t> AskFrequency(std::int32_t hertz) override;
    std::optional<std::int32_t> AskVoltage(std::int32_t millivolts) override;

    // PanelFiles (panel_wiring_files.cpp)
    void RecallSetup(int slot) override;
    void SaveSetupSlot(int slot) override;
    void DeleteSetupSlot(int slot) override;
    void SendInstrumentLine(int slot) override;
    void ExportSetupFile(const std::filesystem::path& file, SetupFileScope scope) override;
    void ImportSetupFile(const std::filesystem::path& file, SetupFileScope scope) override;
    void LoadKivFile() override;

    // PanelRemote (panel_wiring_remote.cpp)
    void ShowVisaMonitor(bool show) override;
    bool StartWebServer() override;
    void StopWebServer() override;
    void PushLocalState() override;
    void PopLocalState() override;
    void SendServerRequest(std::string_view request) override;

    CKivDlg& m_main;
};

} // namespace kiv
