// The Excel report: the frame's samples as comma-separated text, or converted by Excel into workbooks or a web page.

#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"
#include "base/temporary_file.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "report/core/office_files.h"
#include "report/core/report_samples.h"
#include "report/excel_setting_dlg.h"
#include "report/office_reports.h"
#include "report/wo_excel.h"
#include "win/file_dialog.h"

#include <memory>

namespace kiv
{
namespace
{

constexpr int kProgressScale = 1000;

void ShowCannotOverwrite(const ReportJob& job, const std::filesystem::path& path)
{
    job.ShowError(PathToUtf8(path) + " Can't Overwrite!");
}

/// What the user or the remote command chose.
struct ExcelPlan
{
    std::filesystem::path path;
    bool confirmed = false; ///< the first part may be replaced without asking
    bool interactive = true;
    std::vector<SampleRange> parts;
    bool chart = true;
    std::string fallbackExtension;
};

SampleRange WindowOf(const ReportRecord& record, ExcelRangeKind kind, std::int64_t rowLimit)
{
    switch (kind)
    {
    case ExcelRangeKind::CurrentScreen:
        return PlaceWindow(record.all, std::min(record.screenPoints, rowLimit), record.screenCentrePs, record.periodPs);
    case ExcelRangeKind::TriggerScreen:
        return PlaceWindow(record.all, rowLimit, record.triggerScreenCentrePs, record.periodPs);
    default:
        return PlaceWindow(record.all, rowLimit, 0, record.periodPs);
    }
}

std::optional<ExcelPlan> AskPlan(const ReportJob& job, const ReportRecord& record, int version, bool html)
{
    const std::int64_t rowLimit = ExcelRowLimit(version);
    ExcelPlan plan;
    if (!job.target.empty())
    {
        plan.path = job.target;
        plan.confirmed = job.mayReplace;
        plan.interactive = false;
        plan.parts = {record.all};
        plan.fallbackExtension = html ? "html" : (version < 12 ? "xls" : "xlsx");
        return plan;
    }
    if (html)
    {
        const std::optional<win::FileAnswer> answer =
            win::AskFileToSave(job.owner, {.filter = "Html File(*.html)|*.html|", .defaultExtension = "html"});
        if (!answer)
            return std::nullopt;
        plan.path = answer->file;
        plan.confirmed = true;
        plan.parts = {record.all};
        plan.fallbackExtension = "html";
        return plan;
    }
    ExcelSettingDlg dialog(version, {}, record.isRoll);
    dialog.SetPointCounts(record.all.Count(), record.screenPoints, rowLimit);
    if (dialog.DoModal(job.owner) != IDOK)
        return std::nullopt;
    const ExcelChoice& choice = dialog.GetChoice();
    plan.path = std::filesystem::absolute(choice.path);
    plan.confirmed = choice.confirmed;
    plan.chart = choice.chart;
    plan.fallbackExtension = dialog.GetExtension().substr(1);
    plan.parts = choice.range == ExcelRangeKind::MultipleFiles ? SplitRange(record.all, choice.files)
                                                               : std::vector{WindowOf(record, choice.range, rowLimit)};
    return plan;
}

/// Asks before replacing a part that no dialog has confirmed; a remote command's target may be replaced.
bool MayWriteParts(const ReportJob& job, const ExcelPlan& plan, const ReportTarget& target)
{
    for (std::size_t part = 0; part < plan.parts.size(); ++part)
    {
        const std::filesystem::path path = target.Part(static_cast<int>(part));
        if (!PathExists(path) || (part == 0 && plan.confirmed))
            continue;
        if (!plan.interactive)
            return false;
        const std::string question = Format("%s already exists.\nDo you want to replace it?", PathToUtf8(path));
        if (job.shell.ShowMessage(question, BoxStyle::YesNo | BoxStyle::Warning) != BoxAnswer::Yes)
            return false;
    }
    return true;
}

/// One part by Excel: our CSV in the data folder, converted under a name beside the target, then moved over it.
void ConvertPart(const ReportJob& job, WoExcel& excel, const ReportSamples& samples, SampleRange range,
                 const std::filesystem::path& path, ReportFormat format, bool chart, ReportProgress& progress)
{
    const std::filesystem::path csv = UnusedNameIn(job.instrument.files.g_szDataFolder, ".csv");
    const std::filesystem::path written = UnusedSiblingName(path);
    if (csv.empty() || written.empty() || !SaveReportCsv(csv, samples, range, progress))
    {
        RemoveFile(csv);
        ShowCannotOverwrite(job, written.empty() ? path : csv);
        return;
    }
    const bool converted =
        excel.ConvertTextToWorkbook(csv, written, format, samples.ColumnCount(), range.Count(), chart);
    // Excel saves the chart when it closes the workbook.
    const bool closed = excel.Quit();
    RemoveFile(csv);
    if (converted && closed && PathExists(written) && !ReplaceWithWritten(written, path))
        ShowCannotOverwrite(job, path);
    RemoveFile(written);
}

void WriteParts(const ReportJob& job, WoExcel& excel, const ReportSamples& samples, const ExcelPlan& plan,
                const ReportTarget& target, ReportFormat format)
{
    std::int64_t rows = 0;
    for (const SampleRange& part : plan.parts)
        rows += part.Count();
    job.shell.SendProgress(ProgressOp::Open, 0);
    job.shell.SendProgress(ProgressOp::SetRange, kProgressScale << 16);
    ReportProgress progress(rows, [&](int position) { job.shell.SendProgress(ProgressOp::SetPosition, position); });
    for (std::size_t part = 0; part < plan.parts.size(); ++part)
    {
        const std::filesystem::path path = target.Part(static_cast<int>(part));
        if (format == ReportFormat::Csv)
        {
            if (!SaveReportCsv(path, samples, plan.parts[part], progress))
            {
                ShowCannotOverwrite(job, path);
                break;
            }
        }
        else
            ConvertPart(job, excel, samples, plan.parts[part], path, format, plan.chart, progress);
    }
    job.shell.SendProgress(ProgressOp::Close);
}

std::unique_ptr<ReportSamples> SamplesOf(const ReportJob& job, const ReportRecord& record)
{
    if (record.isRoll)
        return std::make_unique<RollReportSamples>(job.instrument, job.logMap);
    return std::make_unique<FrameReportSamples>(job.instrument);
}

} // namespace

void ExcelReport(const ReportJob& job, bool html)
{
    WoExcel excel;
    const std::optional<ReportRecord> record = DescribeReportRecord(job.instrument, job.logMap);
    if (!record)
    {
        job.ShowError("No recording to export: load a logger file first.", "Error");
        return;
    }
    const std::optional<ExcelPlan> plan = AskPlan(job, *record, excel.Version(), html);
    if (!plan)
        return;
    const ReportTarget target(plan->path, plan->fallbackExtension);
    const ReportFormat format = target.FormatFor(html ? ReportFormat::Html : ReportFormat::Workbook);

    const std::int64_t rowLimit = ExcelRowLimit(excel.Version());
    if (format != ReportFormat::Csv)
    {
        if (std::ranges::any_of(plan->parts, [&](const SampleRange& part) { return part.Count() > rowLimit; }))
        {
            job.ShowError(Format("Your Excel version can't over %d records.", rowLimit));
            return;
        }
        if (excel.Version() == 0)
        {
            job.ShowError("Run EXCEL.exe Error.", "Error");
            return;
        }
    }
    if (!MayWriteParts(job, *plan, target))
        return;
    WriteParts(job, excel, *SamplesOf(job, *record), *plan, target, format);
}

} // namespace kiv
