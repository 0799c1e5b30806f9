// An instrument with its file operations, whose neighbours only remember what they were asked.
#pragma once

#include "files/core/links.h"
#include "files/core/log_map_file.h"
#include "unit/support/folders.h"
#include "unit/support/instruments.h"

#include <deque>
#include <string>
#include <vector>

namespace kiv::test
{

struct FakeFileControls : FileControls
{
    struct Call
    {
        std::string what; // "time", "volts", "ground", "relay", "trigger", "page"
        int channel = 0;  // or the unit
        std::int64_t value = 0;

        bool operator==(const Call&) const = default;
    };

    explicit FakeFileControls(Instrument& instrument) : m_instrument(instrument) {}

    void SetTimeDiv(std::int64_t timeDiv) override
    {
        m_instrument.timeBase.i64TimeDiv = timeDiv;
        calls.push_back({"time", 0, timeDiv});
    }
    void SetVoltDiv(int channel, std::int32_t millivolts) override
    {
        // As the panel does: a math selection takes the step for itself.
        if (!m_instrument.view.m_iSelect.IsMath())
            m_instrument.channels.imvVoltDiv[channel] = millivolts;
        calls.push_back({"volts", channel, millivolts});
    }
    void SetGround(int channel, std::int32_t position) override
    {
        m_instrument.channels.iGnd[channel] = position;
        calls.push_back({"ground", channel, position});
    }
    void SetRelay(int unit, Relay relay, int value) override
    {
        calls.push_back({"relay" + std::to_string(static_cast<int>(relay)), unit, value});
    }
    void ApplyTriggerType() override { calls.push_back({"trigger", 0, static_cast<int>(m_instrument.KvTrig.type)}); }
    void BuildPanelPage(std::optional<PanelPage> page) override
    {
        calls.push_back({"page", 0, page ? static_cast<int>(*page) : -1});
    }
    bool IsCaptureThreadAlive() const override { return captureThreadAlive; }

    std::vector<Call> Of(std::string_view what) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
        {
            if (call.what.starts_with(what))
                found.push_back(call);
        }
        return found;
    }

    std::vector<Call> calls;
    bool captureThreadAlive = false;

private:
    Instrument& m_instrument;
};

struct FakeFileAnalysis : FileAnalysis
{
    void OnFrameLoaded() override { ++framesLoaded; }
    void MeasureRef(int slot) override { measuredRefs.push_back(slot); }
    std::vector<double> ComputeSpectrum() override { return {}; }

    int framesLoaded = 0;
    std::vector<int> measuredRefs;
};

struct FakeFileWindows : FileWindows
{
    std::optional<std::filesystem::path> AskExportTarget(const FileKind&) override { return Next(); }
    std::optional<std::filesystem::path> AskFileToSave(const FileKind&) override { return Next(); }
    std::optional<std::filesystem::path> AskFileToOpen(const FileKind&) override { return Next(); }
    bool SaveImage(const std::filesystem::path&, bool) override { return true; }
    void CopyScreenToClipboard() override {}

    std::optional<std::filesystem::path> Next()
    {
        ++questions;
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::filesystem::path> answers; // the user's choices, in turn; then Cancel
    int questions = 0;
};

// The settings files and the QuickSave folder lie in a scratch folder.
template <typename Model>
struct FileBench
{
    /// Takes what the model's constructor takes, such as the number of units.
    template <typename... ModelArguments>
    explicit FileBench(ModelArguments... arguments) : instrument(arguments...)
    {
        instrument.files.documentsFolder = folder.Path();
        instrument.files.g_szDataFolder = folder.Path();
        instrument.files.m_strQuickSaveDir = folder / "QuickSave";
    }

    Model instrument;
    ScratchFolder folder;
    LogMapFile logMap;
    FakeFileControls controls{instrument};
    FakeFileAnalysis analysis;
    FakeFileWindows windows;
    FileLinks links{instrument, instrument.hardware, instrument.shell, logMap, controls, analysis, windows};
};

} // namespace kiv::test
