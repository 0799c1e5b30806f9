#include "system/harness/program.h"

#include "base/format.h"
#include "base/text.h"
#include "system/harness/input.h"
#include "system/harness/picture.h"
#include "system/harness/wait.h"

#include <algorithm>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <stdexcept>

namespace kiv::test
{
namespace
{

using WindowList = std::vector<win::WindowRef>;

std::set<const Program*> g_running;

BOOL CALLBACK Collect(HWND window, LPARAM list)
{
    reinterpret_cast<WindowList*>(list)->emplace_back(window);
    return TRUE;
}

WindowList WindowsOfProcess(DWORD id)
{
    WindowList windows;
    EnumWindows(Collect, win::Param(&windows));
    std::erase_if(windows, [id](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        return owner != id;
    });
    return windows;
}

template <class Predicate>
win::WindowRef FirstOf(const WindowList& windows, Predicate matches)
{
    const auto found = std::ranges::find_if(windows, matches);
    return found == windows.end() ? win::WindowRef() : *found;
}

// As the system remembers it: asking a window whose thread is busy would block.
std::string TitleOf(HWND window)
{
    std::wstring title(1024, L'\0');
    title.resize(InternalGetWindowText(window, title.data(), static_cast<int>(title.size())));
    return win::FromWide(title);
}

// The program learns its documents folder from the registry and its rig from the environment.
void PrepareSurroundings(const Installation& installation)
{
    const std::wstring documents = installation.DocumentsFolder();
    RegSetKeyValueW(HKEY_CURRENT_USER, LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders)",
                    L"Personal", REG_SZ, documents.c_str(),
                    static_cast<DWORD>((documents.size() + 1) * sizeof(wchar_t)));
    const auto rig = installation.RigFile();
    SetEnvironmentVariableW(L"KIV_RIG", std::filesystem::exists(rig) ? rig.c_str() : nullptr);
}

void Answer(win::WindowRef dialog, int button)
{
    dialog.Post(WM_COMMAND, button, dialog.Item(button).Hwnd());
    WaitUntilGone(dialog);
}

/// The main window is shown a moment before it asks its last question; it takes messages only after that moment.
bool StaysEnabled(win::WindowRef main)
{
    Settle(main);
    return main.IsEnabled();
}

} // namespace

Program::Program(const Installation& installation, std::string_view arguments)
{
    PrepareSurroundings(installation);
    const auto file = installation.ProgramFolder() / "KIV.exe";
    std::wstring commandLine = L'"' + file.native() + L"\" " + win::ToWide(arguments);
    // Under Wine a start now and then fails in passing when many begin at once: either the start itself fails with
    // an internal error, or one of the system's libraries fails to initialise, which ends the new process before the
    // program has started. The program's own starts of its CGI programs try again for the same reason.
    for (int attempt = 1;; ++attempt)
    {
        STARTUPINFOW startup{.cb = sizeof startup};
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            installation.DocumentsFolder().c_str(), &startup, &started))
        {
            const DWORD error = GetLastError();
            if (error != ERROR_INTERNAL_ERROR || attempt == kStartAttempts)
                throw std::runtime_error(Format("cannot start %s: error %lu", file.string(), error));
            continue;
        }
        const win::Handle thread(started.hThread);
        m_process.Reset(started.hProcess);
        m_id = started.dwProcessId;
        // Any window of the process, its splash first, is the program's own doing, past the loader.
        try
        {
            WaitUntil("the program's first window or its end",
                      [this] { return ExitCode().has_value() || !WindowsOfProcess(m_id).empty(); });
        }
        catch (...)
        {
            TerminateProcess(m_process, EXIT_FAILURE);
            throw;
        }
        if (ExitCode() != STATUS_DLL_INIT_FAILED || attempt == kStartAttempts)
            break;
        std::cout << "Wine's loader ended process " << m_id << " before the program ran; starting it again\n";
    }
    g_running.insert(this);
}

Program::~Program()
{
    EXPECT_FALSE(HasEndedUnasked()) << DescribeState();
    if (std::uncaught_exceptions() > 0 || testing::Test::HasFailure())
    {
        std::cout << DescribeState() << "\nWindows of the program:\n"
                  << DescribeWindows() << "Screenshot: " << SaveScreenshot("failed").string() << '\n';
    }
    Kill();
    g_running.erase(this);
}

win::WindowRef Program::WaitUntilReady() const
{
    WaitUntil("the main window", [this] {
        if (const auto question = WindowSaying("DO CALIBRATION"))
            Answer(question, IDCANCEL);
        else if (const auto main = MainWindow())
            return main.IsVisible() && StaysEnabled(main);
        else if (const auto dialog = FirstOf(Windows(), [](auto window) { return ClassOf(window) == "#32770"; }))
            Answer(dialog, IDOK);
        return false;
    });
    Settle(MainWindow());
    return MainWindow();
}

win::WindowRef Program::MainWindow() const
{
    return FirstOf(WindowsOfProcess(m_id), [](auto window) { return ClassOf(window) == "ZorvaKivClass"; });
}

std::vector<win::WindowRef> Program::Windows() const
{
    auto windows = WindowsOfProcess(m_id);
    std::erase_if(windows, [](auto window) { return !window.IsVisible(); });
    return windows;
}

win::WindowRef Program::WindowTitled(std::string_view title) const
{
    return FirstOf(Windows(), [title](auto window) { return TitleOf(window) == title; });
}

win::WindowRef Program::WaitForWindow(std::string_view title) const
{
    const auto window = WaitFor(Format("the window \"%s\"", title), [&] { return WindowTitled(title); });
    Settle(window);
    return window;
}

win::WindowRef Program::AskForWindow(std::string_view title, const std::function<void()>& ask) const
{
    constexpr int kPollsBeforeAskingAgain = 40;
    ask();
    int polls = 0;
    const auto window = WaitFor(Format("the window \"%s\"", title), [&] {
        const win::WindowRef shown = WindowTitled(title);
        if (!shown && ++polls % kPollsBeforeAskingAgain == 0)
            ask();
        return shown;
    });
    Settle(window);
    return window;
}

win::WindowRef Program::WindowSaying(std::string_view text) const
{
    return FirstOf(Windows(), [text](auto window) {
        return std::ranges::any_of(ControlsOf(window),
                                   [text](auto control) { return Contains(TitleOf(control), text); });
    });
}

win::WindowRef Program::WaitForMessage(std::string_view text) const
{
    return WaitFor(Format("the message \"%s\"", text), [&] { return WindowSaying(text); });
}

void Program::AnswerMessage(std::string_view text, int button) const
{
    Answer(WaitForMessage(text), button);
}

void Program::AnswerFileDialog(std::string_view title, const std::filesystem::path& file) const
{
    const win::WindowRef dialog = WaitForWindow(title);
    // The file name's box is a combo box in the dialogs of today and an edit in the older ones.
    const win::WindowRef name = WaitFor("the file name's box", [&] {
        return FirstOf(ControlsOf(dialog), [](auto control) { return control.Id() == cmb13 || control.Id() == edt1; });
    });
    SetWindowTextW(name, file.c_str());
    PostMessageW(dialog.Item(IDOK), BM_CLICK, 0, 0);
}

void Program::ChooseFromMenu(int position, std::chrono::seconds patience) const
{
    const auto menu = WaitFor(
        "a pop-up menu", [this] { return FirstOf(Windows(), [](auto window) { return ClassOf(window) == "#32768"; }); },
        patience);
    Settle(menu);
    for (int i = 0; i <= position; ++i)
        PressKey(VK_DOWN);
    PressKey(VK_RETURN);
}

void Program::CloseWhatHoldsTheMainWindow() const
{
    const win::WindowRef main = MainWindow();
    int pokes = 0;
    WaitUntil("the main window to take input again", [&] {
        const WindowList windows = Windows();
        if (std::ranges::any_of(windows, [](win::WindowRef window) { return ClassOf(window) == "#32768"; }))
        {
            // A pop-up menu holds the window as a dialog would; the tray's belongs to a window of its own.
            main.Post(WM_CANCELMODE);
            PressKey(VK_ESCAPE);
            return false;
        }
        if (!main.Exists() || main.IsEnabled())
            return true;
        // Two boxes can be open at once (a remote command's message over an auto-set hint), and only the innermost
        // can end first: the open ones are answered in turn.
        WindowList holders = windows;
        std::erase_if(holders, [main](win::WindowRef window) { return window == main || !window.IsEnabled(); });
        if (!holders.empty())
        {
            ++pokes;
            const win::WindowRef holder = holders[static_cast<std::size_t>(pokes) % holders.size()];
            if (ClassOf(holder) == "#32770")
                PressCloseButton(holder, pokes);
            else if (pokes % 8 == 0) // a window of its own, such as the print preview, closes as a user closes it
                holder.Post(WM_CLOSE);
        }
        return false;
    });
}

int Program::Close()
{
    MainWindow().Post(WM_CLOSE);
    return WaitForExit();
}

int Program::WaitForExit()
{
    m_exitIsExpected = true;
    return static_cast<int>(*WaitFor("the program to end", [this] { return ExitCode(); }));
}

void Program::Kill()
{
    m_exitIsExpected = true;
    TerminateProcess(m_process, EXIT_FAILURE);
    WaitForSingleObject(m_process, INFINITE);
}

void Program::ThrowIfAnyCrashed()
{
    for (const Program* program : g_running)
    {
        if (program->HasEndedUnasked())
            throw std::runtime_error(program->DescribeState());
    }
}

std::optional<DWORD> Program::ExitCode() const
{
    DWORD code = 0;
    if (WaitForSingleObject(m_process, 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(m_process, &code))
        return std::nullopt;
    return code;
}

bool Program::HasEndedUnasked() const
{
    return !m_exitIsExpected && ExitCode().has_value();
}

std::string Program::DescribeState() const
{
    const std::optional<DWORD> code = ExitCode();
    if (!code)
        return Format("The program (process %lu) is still running.", m_id);
    // Wine has written what it knows of a crash to the standard error, which the program shares with the tests.
    return Format("The program (process %lu) has ended%s with exit code 0x%lX.", m_id,
                  m_exitIsExpected ? "" : " without being asked to", *code);
}

std::string Program::DescribeWindows() const
{
    std::string description;
    for (const auto window : Windows())
    {
        AppendFormat(description, "  %s \"%s\"%s:", ClassOf(window), TitleOf(window),
                     IsTopmost(window) ? " (topmost)" : "");
        for (const auto control : ControlsOf(window))
            AppendFormat(description, " [%s]", TitleOf(control));
        description += '\n';
    }
    return description;
}

void PressCloseButton(win::WindowRef dialog, int attempt)
{
    for (const int id : {IDCANCEL, IDNO, IDOK})
    {
        if (const HWND button = GetDlgItem(dialog, id); button && IsWindowEnabled(button))
        {
            PostMessageW(button, BM_CLICK, 0, 0);
            return;
        }
    }
    dialog.Post(attempt % 2 == 0 ? WM_CLOSE : WM_COMMAND, IDCANCEL);
}

bool IsTopmost(win::WindowRef window)
{
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

std::string ClassOf(win::WindowRef window)
{
    std::wstring name(256, L'\0');
    name.resize(GetClassNameW(window, name.data(), static_cast<int>(name.size())));
    return win::FromWide(name);
}

std::vector<win::WindowRef> ControlsOf(win::WindowRef window)
{
    WindowList controls;
    EnumChildWindows(window, Collect, win::Param(&controls));
    return controls;
}

win::WindowRef VisibleControl(win::WindowRef window, int id)
{
    return WaitFor(Format("control %d", id), [&] {
        return FirstOf(ControlsOf(window), [id](auto control) { return control.Id() == id && control.IsVisible(); });
    });
}

void WaitUntilGone(win::WindowRef window)
{
    WaitUntil(Format("the window \"%s\" to go", TitleOf(window)), [window] { return !window.IsVisible(); });
}

void CloseWithButton(win::WindowRef window, int button)
{
    Click(window.Item(button));
    WaitUntilGone(window);
}

} // namespace kiv::test
