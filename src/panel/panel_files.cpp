#include "panel/panel_files.h"

#include "win/file_dialog.h"

namespace kiv
{
namespace
{

win::FileQuestion Question(std::string_view filter, std::string_view extension)
{
    win::FileQuestion question;
    question.filter = filter;
    question.defaultExtension = extension;
    question.proposedName = "*." + std::string(extension);
    return question;
}

std::optional<win::FileAnswer> Ask(win::WindowRef owner, PanelFile file, const std::filesystem::path& loggerFolder)
{
    const win::FileQuestion setup = Question("KIV Setup File(*.set)|*.set|", "set");
    switch (file)
    {
    case PanelFile::SetupToSave:
        return win::AskFileToSave(owner, setup);
    case PanelFile::SetupToLoad:
        return win::AskFileToOpen(owner, setup);
    case PanelFile::LoggerToSave:
        return win::AskFileToSave(owner, Question("Logger(*.log)|*.log|", "log"));
    case PanelFile::LoggerTextToSave:
        return win::AskFileToSave(owner, Question("Log Text(*.txt)|*.txt|", "txt"));
    case PanelFile::LoggerToImport:
        break;
    }
    win::FileQuestion logger = Question("Logger(*.log)|*.log|Log Text(*.txt)|*.txt|", "log");
    logger.folder = loggerFolder;
    logger.title = "Import Logger File";
    return win::AskFileToOpen(owner, logger);
}

} // namespace

std::optional<std::filesystem::path> AskPanelFile(win::WindowRef owner, PanelFile file,
                                                  const std::filesystem::path& loggerFolder)
{
    const std::optional<win::FileAnswer> answer = Ask(owner, file, loggerFolder);
    return answer ? std::optional(answer->file) : std::nullopt;
}

} // namespace kiv
