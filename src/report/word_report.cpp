// The Word report: one document with the screen and the instrument's settings.

#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"
#include "base/temporary_file.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "report/core/office_files.h"
#include "report/core/word_report_text.h"
#include "report/office_reports.h"
#include "report/wo_word.h"
#include "win/file_dialog.h"
#include "win/system.h"

namespace kiv
{
namespace
{

constexpr int kExpectedDurationMs = 6000;

std::optional<std::filesystem::path> ChooseTarget(const ReportJob& job, bool& mayReplace)
{
    mayReplace = job.mayReplace;
    if (!job.target.empty())
        return job.target;
    const std::optional<win::FileAnswer> answer =
        win::AskFileToSave(job.owner, {.filter = "Word Document(*.doc)|*.doc|", .defaultExtension = "doc"});
    if (!answer)
        return std::nullopt;
    mayReplace = true; // the dialog asked
    return std::filesystem::absolute(answer->file);
}

std::string SoftwareVersion()
{
    const std::array<int, 4> version = win::FileVersion(win::ProgramFile());
    if (version == std::array<int, 4>{})
        return {};
    return Format("%d.%d.%d.%d", version[0], version[1], version[2], version[3]);
}

/// The screen as a JPEG file in the data folder, drawn by the user-interface thread; empty when that failed.
std::filesystem::path RenderPicture(const ReportJob& job)
{
    const std::filesystem::path picture = UnusedNameIn(job.instrument.files.g_szDataFolder, ".jpg");
    if (picture.empty())
        return {};
    const PictureRequests::Loan loan(job.pictures, picture);
    if (job.shell.Send(UM_RENDER_REPORT_PICTURE, 0, loan.Ticket()) != 1)
    {
        RemoveFile(picture);
        return {};
    }
    return picture;
}

/// Word writes under `written`; true when the document is complete there.
bool WriteDocument(const ReportJob& job, const std::filesystem::path& written, const std::filesystem::path& picture)
{
    WoWord word;
    if (!word.Create(written))
    {
        if (word.GetStatus() == WoWord::Status::NotStarted)
            job.ShowError("Run WORD.exe Error.", "Error");
        else if (word.GetStatus() == WoWord::Status::FileExists)
            job.ShowError("File Exist!", "Error");
        return false;
    }
    const WordReportText text = ComposeWordReport(job.instrument, SoftwareVersion());
    std::vector<std::string> texts{text.common};
    texts.insert(texts.end(), text.channels.begin(), text.channels.end());
    word.WriteReport(text.title, texts, picture.empty() ? WoWord::PictureKind::None : WoWord::PictureKind::File,
                     picture);
    return word.Close();
}

} // namespace

void WordReport(const ReportJob& job)
{
    bool mayReplace = false;
    const std::optional<std::filesystem::path> target = ChooseTarget(job, mayReplace);
    if (!target || (PathExists(*target) && !mayReplace))
        return;

    const std::filesystem::path written = UnusedSiblingName(*target);
    if (written.empty())
    {
        job.ShowError(Format("\"%s\" Can't Overwrite!", PathToUtf8(*target)));
        return;
    }

    job.shell.Send(UM_SET_MODE, static_cast<std::intptr_t>(PanelPage::Measure), TRUE);
    job.shell.PostProgress(ProgressOp::Open, kExpectedDurationMs);

    const std::filesystem::path picture = RenderPicture(job);
    const bool complete = WriteDocument(job, written, picture);
    RemoveFile(picture);
    if (complete && !ReplaceWithWritten(written, *target))
        job.ShowError(Format("\"%s\" Can't Overwrite!", PathToUtf8(*target)));
    RemoveFile(written);

    job.shell.Send(UM_SET_MODE, static_cast<std::intptr_t>(PanelPage::Utility), TRUE);
    job.shell.PostProgress(ProgressOp::Close);
}

} // namespace kiv
