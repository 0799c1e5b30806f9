#include "report/excel_setting_dlg.h"

#include "base/encoding.h"
#include "base/format.h"
#include "base/parse.h"
#include "report/report_ids.h"
#include "win/file_dialog.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr int kFirstRangeButton = IDC_EXCEL_ALL;
constexpr int kLastRangeButton = IDC_EXCEL_MULTIPLE;
constexpr int kMostFiles = 100'000;

} // namespace

ExcelSettingDlg::ExcelSettingDlg(int excelVersion, ExcelChoice initial, bool rollMode)
    : Dialog(IDD_EXCEL_SETTINGS), m_version(excelVersion), m_choice(std::move(initial)), m_rollMode(rollMode),
      m_extension(excelVersion < 12 ? ".xls" : ".xlsx")
{
}

void ExcelSettingDlg::SetPointCounts(std::int64_t allPoints, std::int64_t screenPoints, std::int64_t rowLimit)
{
    m_allPoints = allPoints;
    m_screenPoints = screenPoints;
    m_rowLimit = rowLimit;
}

void ExcelSettingDlg::OnInitDialog()
{
    const int initial = kFirstRangeButton + static_cast<int>(m_choice.range);
    CheckRadioButton(*this, kFirstRangeButton, kLastRangeButton,
                     initial <= kLastRangeButton ? initial : kFirstRangeButton);
    if (m_rowLimit < m_allPoints)
    {
        CheckRadioButton(*this, kFirstRangeButton, kLastRangeButton, IDC_EXCEL_SCREEN);
        Item(IDC_EXCEL_ALL).Enable(false);
    }
    const win::Spin spin(Item(IDC_EXCEL_FILE_SPIN));
    spin.SetRange(1, kMostFiles);
    spin.SetPosition(std::max(m_choice.files, 1));
    win::Button(Item(IDC_EXCEL_CHART)).Check(m_choice.chart);
    Item(IDC_EXCEL_ALL).SetText(Format("Export All waveform point (%d points)", std::min(m_allPoints, m_rowLimit)));
    Item(IDC_EXCEL_SCREEN)
        .SetText(Format("Export Current Screen's waveform points (%d points)",
                        std::min({m_screenPoints, m_allPoints, m_rowLimit})));
    Item(IDC_EXCEL_TRIGGER_SCREEN)
        .SetText(Format("Export Trigger Screen's waveform points (%d points)", std::min(m_allPoints, m_rowLimit)));
    Item(IDC_EXCEL_PATH).SetText("");
    UpdateFileCount();
}

bool ExcelSettingDlg::OnCommand(int id, int notification)
{
    if (id >= kFirstRangeButton && id <= kLastRangeButton && notification == BN_CLICKED)
    {
        UpdateFileCount();
        return true;
    }
    if (id == IDC_EXCEL_FILE_COUNT && notification == EN_CHANGE)
    {
        UpdateFileCount();
        return true;
    }
    if (id == IDC_EXCEL_BROWSE && notification == BN_CLICKED)
    {
        OnBrowse();
        return true;
    }
    if (id == IDC_EXCEL_PATH && notification == EN_CHANGE)
    {
        // A typed name has not been confirmed by the file dialog.
        m_choice.confirmed = false;
        return true;
    }
    return false;
}

int ExcelSettingDlg::SelectedButton() const
{
    for (int id = kFirstRangeButton; id <= kLastRangeButton; ++id)
        if (win::Button(Item(id)).IsChecked())
            return id;
    return kFirstRangeButton;
}

int ExcelSettingDlg::TypedFileCount() const
{
    const std::optional<std::int64_t> typed = ParseInt(Item(IDC_EXCEL_FILE_COUNT).Text());
    return static_cast<int>(std::clamp<std::int64_t>(typed.value_or(1), 1, kMostFiles));
}

void ExcelSettingDlg::UpdateFileCount()
{
    if (m_rollMode && SelectedButton() == IDC_EXCEL_TRIGGER_SCREEN)
        CheckRadioButton(*this, kFirstRangeButton, kLastRangeButton, IDC_EXCEL_SCREEN);
    Item(IDC_EXCEL_TRIGGER_SCREEN).Enable(!m_rollMode);
    const bool multiple = SelectedButton() == IDC_EXCEL_MULTIPLE;
    for (const int id : {IDC_EXCEL_FILE_COUNT, IDC_EXCEL_FILE_SPIN, IDC_EXCEL_PER_FILE})
        Item(id).Enable(multiple);
    const std::int64_t perFile = multiple ? m_allPoints / TypedFileCount() : m_allPoints;
    Item(IDC_EXCEL_PER_FILE).SetText(Format("file(s), each file contains %d points", perFile));
}

void ExcelSettingDlg::OnBrowse()
{
    const std::string filter = m_version < 12 ? "Excel File(*.xls)|*.xls|CSV File(*.csv)|*.csv|"
                                              : "Excel File(*.xlsx)|*.xlsx|CSV File(*.csv)|*.csv|";
    const win::FileQuestion question{
        .filter = filter, .defaultExtension = std::string_view(m_extension).substr(1), .proposedName = {}};
    const std::optional<win::FileAnswer> answer = win::AskFileToSave(*this, question);
    if (!answer)
        return;
    Item(IDC_EXCEL_PATH).SetText(PathToUtf8(answer->file));
    m_choice.confirmed = true;
}

void ExcelSettingDlg::OnOK()
{
    const std::string path = Item(IDC_EXCEL_PATH).Text();
    const int selected = SelectedButton();
    m_choice.range = static_cast<ExcelRangeKind>(selected - kFirstRangeButton);
    m_choice.files = selected == IDC_EXCEL_MULTIPLE ? TypedFileCount() : 1;
    m_choice.chart = win::Button(Item(IDC_EXCEL_CHART)).IsChecked();
    if (path.empty())
    {
        EndDialog(IDCANCEL);
        return;
    }
    m_choice.path = PathFromUtf8(path);
    EndDialog(IDOK);
}

} // namespace kiv
