// An instrument with everything that the file operations are linked to, faked: the panel's setters store their
// values, questions are answered from a script, and the capture thread exists only when a test says so.
#pragma once

#include "files/core/links.h"
#include "files/core/log_map_file.h"
#include "unit/support/folders.h"
#include "unit/support/instruments.h"

#include <deque>

namespace kiv::test
{

class StageFileControls : public FileControls
{
public:
    explicit StageFileControls(Instrument& instrument) : m_instrument(instrument) {}

    void SetTimeDiv(std::int64_t timeDiv) override { m_instrument.timeBase.i64TimeDiv = timeDiv; }
    void SetVoltDiv(int channel, std::int32_t millivolts) override
    {
        m_instrument.channels.imvVoltDiv[channel] = millivolts;
    }
    void SetGround(int channel, std::int32_t position) override { m_instrument.channels.iGnd[channel] = position; }
    void SetRelay(int, Relay, int) override {}
    void ApplyTriggerType() override {}
    void BuildPanelPage(std::optional<PanelPage> page) override
    {
        ++pageBuilds;
        if (page)
            m_instrument.panel.iFlowFunc = *page;
    }
    bool IsCaptureThreadAlive() const override { return captureThreadAlive; }

    bool captureThreadAlive = false;
    int pageBuilds = 0;

private:
    Instrument& m_instrument;
};

class StageFileAnalysis : public FileAnalysis
{
public:
    void OnFrameLoaded() override {}
    void MeasureRef(int) override {}
    std::vector<double> ComputeSpectrum() override { return spectrum; }

    std::vector<double> spectrum;
};

class StageFileWindows : public FileWindows
{
public:
    explicit StageFileWindows(Instrument& instrument) : m_instrument(instrument) {}

    struct Answer
    {
        std::filesystem::path file;
        int scope = kExportEachChannel;
    };

    std::optional<std::filesystem::path> AskExportTarget(const FileKind& kind) override
    {
        asked.emplace_back(kind.m_strExportExt);
        pressPendingWhenAsked.push_back(m_instrument.run.m_fRunStopRequest);
        if (answers.empty())
            return std::nullopt;
        const Answer answer = answers.front();
        answers.pop_front();
        m_instrument.files.m_iExportChSel = answer.scope;
        return answer.file;
    }
    std::optional<std::filesystem::path> AskFileToSave(const FileKind& kind) override { return AskExportTarget(kind); }
    std::optional<std::filesystem::path> AskFileToOpen(const FileKind& kind) override { return AskExportTarget(kind); }
    bool SaveImage(const std::filesystem::path& path, bool onWhite) override
    {
        images.emplace_back(path, onWhite);
        return true;
    }
    void CopyScreenToClipboard() override { ++clipboardCopies; }

    std::deque<Answer> answers;
    std::vector<std::string> asked; // the extensions of the questions
    std::vector<bool> pressPendingWhenAsked;
    std::vector<std::pair<std::filesystem::path, bool>> images;
    int clipboardCopies = 0;

private:
    Instrument& m_instrument;
};

template <typename Scope = SoftwareCalInstrument>
struct FileStage
{
    template <typename... Args>
    explicit FileStage(Args... args) : scope(args...)
    {
        scope.files.g_szDataFolder = folder.Path();
        scope.files.m_strQuickSaveDir = folder / "QuickSave";
    }

    ScratchFolder folder;
    Scope scope;
    LogMapFile logMap;
    StageFileControls controls{scope};
    StageFileAnalysis analysis;
    StageFileWindows windows{scope};
    FileLinks links{scope, scope.hardware, scope.shell, logMap, controls, analysis, windows};
};

} // namespace kiv::test
