// What Windows knows about the program, the user and the desktop.
#pragma once

#include "win/window_ref.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::win
{

HINSTANCE ProgramInstance();
std::filesystem::path ProgramFile();
/// The command line's arguments without the program's own name, unquoted.
std::vector<std::string> ProgramArguments();
/// The bytes of one of the program's resources, valid for the whole run; empty when there is none.
std::string_view ResourceBytes(int id, const wchar_t* type = RT_RCDATA);
/// The four numbers of a program's or library's file version; zeros when it has none.
std::array<int, 4> FileVersion(const std::filesystem::path& file);

/// The user's documents folder, created if it is missing.
std::optional<std::filesystem::path> DocumentsFolder();
bool IsUserAdmin();
/// Whether a process of that id runs now; false where it has ended or cannot be asked.
bool IsProcessRunning(unsigned long processId);

/// The calling thread's language, in which the system labels a box's buttons and chooses among the languages of a
/// dialog's template. Windows reads the thread's interface language for both, Wine its locale, so both are set.
void ApplyThreadLanguage(unsigned short languageId);

/// In screen coordinates.
Point PointerPosition();
/// As it was when the message in hand was queued.
bool IsKeyDown(int virtualKey);

bool CopyToClipboard(WindowRef owner, std::string_view text);
/// Puts a copy of the area of `source` on the clipboard as a bitmap.
bool CopyToClipboard(WindowRef owner, HDC source, const Rect& area);

/// Shows the hourglass for the scope.
class WaitCursor
{
public:
    WaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

} // namespace kiv::win
