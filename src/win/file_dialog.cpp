#include "win/file_dialog.h"

#include "win/modal.h"

#include <algorithm>
#include <cderr.h>
#include <commdlg.h>

namespace kiv::win
{
namespace
{

const wchar_t* OrNull(const std::wstring& text)
{
    return text.empty() ? nullptr : text.c_str();
}

std::optional<FileAnswer> Ask(WindowRef owner, const FileQuestion& question, decltype(&GetOpenFileNameW) run,
                              DWORD flags)
{
    constexpr DWORD kLongestName = 4096;
    std::wstring filter = ToWide(question.filter) + L'|';
    std::ranges::replace(filter, L'|', L'\0');
    const std::wstring extension = ToWide(question.defaultExtension);
    const std::wstring title = ToWide(question.title);
    std::wstring name = question.proposedName.native();
    name.resize(kLongestName);

    OPENFILENAMEW dialog{
        .lStructSize = sizeof(OPENFILENAMEW),
        .hwndOwner = owner,
        .lpstrFilter = filter.c_str(),
        .nFilterIndex = static_cast<DWORD>(question.filterIndex),
        .lpstrFile = name.data(),
        .nMaxFile = kLongestName,
        .lpstrInitialDir = OrNull(question.folder.native()),
        .lpstrTitle = OrNull(title),
        .Flags = flags | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
        .lpstrDefExt = OrNull(extension),
    };
    const ModalRun modal(owner);
    bool chosen = run(&dialog);
    if (!chosen && CommDlgExtendedError() == FNERR_INVALIDFILENAME)
    {
        // The dialog refuses to open on a proposal that is no file name.
        name.front() = L'\0';
        chosen = run(&dialog);
    }
    if (!chosen)
        return std::nullopt;
    return FileAnswer{name.c_str(), static_cast<int>(dialog.nFilterIndex)};
}

} // namespace

std::optional<FileAnswer> AskFileToOpen(WindowRef owner, const FileQuestion& question)
{
    return Ask(owner, question, GetOpenFileNameW, OFN_FILEMUSTEXIST);
}

std::optional<FileAnswer> AskFileToSave(WindowRef owner, const FileQuestion& question)
{
    return Ask(owner, question, GetSaveFileNameW, OFN_OVERWRITEPROMPT);
}

} // namespace kiv::win
