// The dialog in which the user prepares an Excel report: the target, which samples, a split into files, a chart.
#pragma once

#include "win/dialog.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kiv
{

/// What the user may export; the values follow the dialog's radio buttons.
enum class ExcelRangeKind
{
    All,
    CurrentScreen,
    TriggerScreen,
    MultipleFiles,
};

struct ExcelChoice
{
    std::filesystem::path path;
    bool confirmed = false; ///< the file dialog asked before replacing it
    ExcelRangeKind range = ExcelRangeKind::All;
    int files = 1;
    bool chart = true;
};

class ExcelSettingDlg : public win::Dialog
{
public:
    /// `rollMode` takes the trigger screen away, which a recording does not have.
    ExcelSettingDlg(int excelVersion, ExcelChoice initial, bool rollMode);

    void SetPointCounts(std::int64_t allPoints, std::int64_t screenPoints, std::int64_t rowLimit);
    /// ".xls" before version 12, else ".xlsx".
    const std::string& GetExtension() const { return m_extension; }
    const ExcelChoice& GetChoice() const { return m_choice; }

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override;
    void UpdateFileCount();
    void OnBrowse();
    int SelectedButton() const;
    int TypedFileCount() const;

    int m_version;
    ExcelChoice m_choice;
    bool m_rollMode;
    std::string m_extension;
    std::int64_t m_allPoints = 0;
    std::int64_t m_screenPoints = 0;
    std::int64_t m_rowLimit = 0;
};

} // namespace kiv
