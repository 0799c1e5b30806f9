// A running KIV.exe, seen from outside.
#pragma once

#include "system/harness/installation.h"
#include "system/harness/wait.h"
#include "win/handle.h"
#include "win/window_ref.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace kiv::test
{

class Program
{
public:
    /// A start that Wine fails in passing is made again, up to this many starts in all.
    static constexpr int kStartAttempts = 3;

    /// Starts the installation's program, on its rig if it has one.
    explicit Program(const Installation& installation, std::string_view arguments = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    /// Keeps a screenshot if the test has failed, fails the test if the program has crashed, and ends the program.
    ~Program();

    /// Accepts the demo message and the stack order, declines the first calibration, and returns the main window.
    win::WindowRef WaitUntilReady() const;
    /// Null until it exists.
    win::WindowRef MainWindow() const;

    /// The visible top-level windows, front to back.
    std::vector<win::WindowRef> Windows() const;
    /// A visible top-level window with exactly that title, or null.
    win::WindowRef WindowTitled(std::string_view title) const;
    win::WindowRef WaitForWindow(std::string_view title) const;
    /// Asks for a window with `ask` until it shows. A report asked for while the last one is still ending, a moment
    /// after its last window has closed, is ignored as one asked for while it runs; so it is asked for again, as a user
    /// whom nothing answered would.
    win::WindowRef AskForWindow(std::string_view title, const std::function<void()>& ask) const;
    /// A visible top-level window, such as a message box, that has a control whose text contains `text`.
    win::WindowRef WindowSaying(std::string_view text) const;
    win::WindowRef WaitForMessage(std::string_view text) const;
    /// Waits for that message, presses the button and waits for the box to go.
    void AnswerMessage(std::string_view text, int button = IDOK) const;
    /// Waits for the Open or Save As dialog with that title, enters the file's name and presses Open or Save, as the
    /// keys would; unlike typed keys, neither goes astray while the window manager still has the focus elsewhere.
    void AnswerFileDialog(std::string_view title, const std::filesystem::path& file) const;
    /// Waits for a pop-up menu and chooses its entry, counted from 0 without the separators, with the keys.
    void ChooseFromMenu(int position, std::chrono::seconds patience = kPatience) const;
    /// Answers the dialogs and message boxes that hold the main window disabled with Cancel, No or OK, closes the
    /// other windows that do and cancels pop-up menus, until the main window takes input again. A worker that holds
    /// the window disabled for a while is waited for.
    void CloseWhatHoldsTheMainWindow() const;

    /// Asks the main window to close and returns the exit code.
    int Close();
    /// Says that the test has made the program end, so that its end no longer fails a wait.
    void ExpectExit() { m_exitIsExpected = true; }
    int WaitForExit();
    /// Ends the process at once, as a power cut would.
    void Kill();

    HANDLE Process() const { return m_process; }

    /// Throws when a program has ended that the test did not make end, whatever its exit code: under Wine a program
    /// whose process a signal kills ends with 0, as a clean exit does.
    static void ThrowIfAnyCrashed();

private:
    std::optional<DWORD> ExitCode() const;
    bool HasEndedUnasked() const;
    /// Whether it runs or how it ended, for a failure's report.
    std::string DescribeState() const;
    std::string DescribeWindows() const;

    win::Handle m_process;
    DWORD m_id = 0;
    bool m_exitIsExpected = false;
};

std::string ClassOf(win::WindowRef window);
/// Whether the window lies in front of every window that is not topmost itself.
bool IsTopmost(win::WindowRef window);
/// Clicks Cancel, No or OK, as a user would: some dialogs ignore an Esc that does not come from their button. Without
/// them, closes the dialog, one way or the other by the attempt.
void PressCloseButton(win::WindowRef dialog, int attempt);
/// All controls of a window, those of its pages included.
std::vector<win::WindowRef> ControlsOf(win::WindowRef window);
/// The visible control with that id, on whatever page it lies; waits for it.
win::WindowRef VisibleControl(win::WindowRef window, int id);
void WaitUntilGone(win::WindowRef window);
/// Clicks one of the window's buttons, as a user would, and waits until the window has gone.
void CloseWithButton(win::WindowRef window, int button);

} // namespace kiv::test
