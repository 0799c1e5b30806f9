// The command monitor: a window of its own that logs the traffic of the remote command link, one row per command
// with its answer, and lets the user write commands, typed or chosen from templates, as if a client had sent them.
#pragma once

#include "remote/core/monitor_model.h"
#include "win/dialog.h"

#include <functional>

namespace kiv
{

class VisaMonitor final : public win::Dialog
{
public:
    /// `write` queues a command as the link does.
    explicit VisaMonitor(std::function<void(std::string_view)> write);

    /// Creates the window on first use, as a top-level window of the desktop.
    void Show();
    void Hide();

    /// A row for a new command, or the answer of the last one; kept while the window is hidden.
    void AddRow(bool newCommand, std::string_view text);

private:
    void OnInitDialog() override;
    /// "Write Command", and Enter.
    void OnOK() override;
    /// Escape does nothing; the close box hides the window.
    void OnCancel() override {}
    bool OnClose() override;
    bool OnCommand(int id, int notification) override;
    win::Reply OnMessage(const win::Message& message) override;

    void FillTemplates();
    void ShowTree(bool tree);
    void WriteChosenHistoryEntry();
    void ChooseTemplate(std::string command);
    void ReadMaximum();
    /// Brings the list view in line with the log.
    void ShowRows(bool newCommand);

    std::function<void(std::string_view)> m_write;
    MonitorLog m_log;
    CommandHistory m_history;
    std::string m_composed; ///< the template last chosen in the tree, shown in its edit field once the choice is over
};

} // namespace kiv
