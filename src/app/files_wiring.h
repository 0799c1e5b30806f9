// Ties the file operations to the front panel, the analysis, the screen and the system's file dialogs.
#pragma once

#include "files/core/files.h"

namespace kiv
{

class CKivDlg;

class FilesWiring final : private FileControls, private FileAnalysis, private FileWindows, public Files
{
public:
    explicit FilesWiring(CKivDlg& main);

private:
    // FileControls
    void SetTimeDiv(std::int64_t timeDiv) override;
    void SetVoltDiv(int channel, std::int32_t millivolts) override;
    void SetGround(int channel, std::int32_t position) override;
    void SetRelay(int unit, Relay relay, int value) override;
    void ApplyTriggerType() override;
    void BuildPanelPage(std::optional<PanelPage> page) override;
    bool IsCaptureThreadAlive() const override;

    // FileAnalysis
    void OnFrameLoaded() override;
    void MeasureRef(int slot) override;
    std::vector<double> ComputeSpectrum() override;

    // FileWindows
    std::optional<std::filesystem::path> AskExportTarget(const FileKind& kind) override;
    std::optional<std::filesystem::path> AskFileToSave(const FileKind& kind) override;
    std::optional<std::filesystem::path> AskFileToOpen(const FileKind& kind) override;
    bool SaveImage(const std::filesystem::path& path, bool onWhite) override;
    void CopyScreenToClipboard() override;

    // Exports, the logger and their windows (files_wiring_exports.cpp)
    void RouteExports();
    void OnQuickSaveInterval();

    CKivDlg& m_main;
};

} // namespace kiv
