// A front panel on a test instrument, with a host that plays the user and remembers what was asked of it.
#pragma once

#include "base/format.h"
#include "panel/core/panel.h"
#include "unit/support/instruments.h"

#include <deque>

namespace kiv::test
{

class FakePanelHost : PanelWindow, PanelDialogs, PanelCapture, PanelAnalysis, PanelFiles, PanelRemote
{
public:
    PanelHost Links() { return {*this, *this, *this, *this, *this, *this}; }

    // What the user will do. Without an answer, lists and dialogs are cancelled.
    std::deque<int> picks;
    std::function<bool(PanelDialog)> onDialog;
    std::function<void(int slot)> onRecall; ///< what applying the setup does beside being noted
    std::optional<TimeComparison> comparisonAnswer;
    std::optional<std::int32_t> numberAnswer;
    std::optional<std::filesystem::path> fileAnswer;
    bool captureThreadAlive = true;
    bool serverStarts = true;

    std::vector<TrigSelParams> lists;
    std::vector<PanelDialog> dialogs;
    std::vector<std::string> calls; ///< everything else, by name and arguments

private:
    std::optional<int> Pick(const TrigSelParams& list) override
    {
        lists.push_back(list);
        if (picks.empty())
            return std::nullopt;
        const int pick = picks.front();
        picks.pop_front();
        return pick;
    }
    std::optional<std::filesystem::path> AskFile(PanelFile file) override
    {
        Note(Format("AskFile %d", file));
        return fileAnswer;
    }
    bool Run(PanelDialog dialog) override
    {
        dialogs.push_back(dialog);
        return onDialog && onDialog(dialog);
    }
    std::optional<TimeComparison> RunPulseWidth(std::optional<TimeComparison> comparison) override
    {
        Note(comparison ? Format("PulseWidth %d", *comparison) : "PulseWidth");
        return comparisonAnswer;
    }
    std::optional<VideoLineBlock> RunVideo() override
    {
        Note("Video");
        return VideoLineBlock{};
    }
    bool StartWebServer() override
    {
        Note("StartWebServer");
        return serverStarts;
    }
    std::optional<std::int32_t> AskFrequency(std::int32_t) override { return numberAnswer; }
    std::optional<std::int32_t> AskVoltage(std::int32_t) override { return numberAnswer; }
    bool IsCaptureThreadAlive() const override { return captureThreadAlive; }

    void ShowEventCountBar() override { Note("ShowEventCountBar"); }
    void OnLanguageChanged() override { Note("OnLanguageChanged"); }
    void Minimize() override { Note("Minimize"); }
    void ReleasePointer() override {}
    void ArmCapture() override { Note("ArmCapture"); }
    void SetRelay(int unit, Relay relay, int value) override { Note(Format("SetRelay %d %d %d", unit, relay, value)); }
    void RequestCaptureStop() override { Note("RequestCaptureStop"); }
    void UpdateMeasurements() override { Note("UpdateMeasurements"); }
    void ResetStatistics() override { Note("ResetStatistics"); }
    void ToggleVoltmeter() override { Note("ToggleVoltmeter"); }
    void UpdateReportWindow() override { Note("UpdateReportWindow"); }
    void ShowAreaMeasurement() override { Note("ShowAreaMeasurement"); }
    void RecallSetup(int slot) override
    {
        Note(Format("RecallSetup %d", slot));
        if (onRecall)
            onRecall(slot);
    }
    void SaveSetupSlot(int slot) override { Note(Format("SaveSetupSlot %d", slot)); }
    void DeleteSetupSlot(int slot) override { Note(Format("DeleteSetupSlot %d", slot)); }
    void SendInstrumentLine(int slot) override { Note(Format("SendInstrumentLine %d", slot)); }
    void ExportSetupFile(const std::filesystem::path&, SetupFileScope scope) override
    {
        Note(Format("Export %d", scope));
    }
    void ImportSetupFile(const std::filesystem::path&, SetupFileScope scope) override
    {
        Note(Format("Import %d", scope));
    }
    void LoadKivFile() override { Note("LoadKivFile"); }
    void ShowVisaMonitor(bool show) override { Note(Format("ShowVisaMonitor %d", show)); }
    void StopWebServer() override { Note("StopWebServer"); }
    void PushLocalState() override { Note("PushLocalState"); }
    void PopLocalState() override { Note("PopLocalState"); }
    void SendServerRequest(std::string_view request) override { Note(std::string(request)); }

    void Note(std::string call) { calls.push_back(std::move(call)); }
};

struct PanelBench : TestInstrument
{
    explicit PanelBench(ModelCode model, int unitCount = 1) : TestInstrument(model, unitCount)
    {
        for (int cell = 0; cell < kPanelCellCount; ++cell)
            layout.m_rcPanelCell[cell] = Rect::At({557, 67 + 20 * cell}, {86, 20});
    }

    /// A click on item 0..9 of a page, and on an entry of the list that it opens.
    void Click(PanelPage page, int place, Choice pick = std::nullopt, Button button = Button::Left)
    {
        controls.BuildPanelPage(page);
        host.picks.assign(pick ? 1 : 0, pick.value_or(0));
        controls.OnFuncListItem(place, button);
    }

    /// An item as "label=value". A box is written [text], a greyed one (text) and a picture #id.
    std::string Item(int place) const
    {
        const PanelItem& item = panel.items[place];
        return item == PanelItem{} ? "" : CellText(item.label) + "=" + CellText(item.value);
    }

    /// Builds the page and gives its ten items, separated by semicolons.
    std::string Page(PanelPage page)
    {
        controls.BuildPanelPage(page);
        std::string text = Item(0);
        for (int place = 1; place < kPanelItemCount; ++place)
            text += ";" + Item(place);
        return text;
    }

    FakePanelHost host;
    Panel controls{*this, shell, hardware, host.Links()};

private:
    static std::string CellText(const PanelCell& cell)
    {
        if (cell.state & PANEL_PICTURE)
            return Format("#%d", cell.picture);
        if (cell.state & PANEL_INACTIVE)
            return "(" + cell.text + ")";
        return cell.state & PANEL_BOX ? "[" + cell.text + "]" : cell.text;
    }
};

inline constexpr ModelCode kDemo = ModelCode::Demo;
inline constexpr ModelCode kSoftwareCal = ModelCode::Software512K;
inline constexpr ModelCode kOnBoard = ModelCode::OnBoard64M;

using Texts = std::vector<std::string>;

} // namespace kiv::test
