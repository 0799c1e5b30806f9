// The Report window's page with the statistics of the MEASURE page's eight measurements.
#pragma once

#include "analysis/core/text_table.h"
#include "analysis/table_list.h"
#include "win/dialog.h"

namespace kiv
{

class Measurements;
class Shell;

/// A child dialog: Create it with its parent, then move, show and hide it. While shown it refreshes itself.
class cRptMeas final : public win::Dialog
{
public:
    cRptMeas(const Measurements& measurements, Shell& shell);

    /// The table as comma-separated text.
    void CopyToClipboard() const;
    /// Asks for a file and writes the same text to it.
    void SaveCsv() const;

private:
    void OnInitDialog() override;
    win::Reply OnMessage(const win::Message& message) override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(Size client) override;
    win::Reply OnNotify(NMHDR& notification) override;
    // A page does not close.
    void OnOK() override {}
    void OnCancel() override {}

    void OnShowWindow(bool shown);
    void ShowData() const;
    [[nodiscard]] TableList List() const;

    const Measurements& m_measurements;
    Shell& m_shell;
};

} // namespace kiv
