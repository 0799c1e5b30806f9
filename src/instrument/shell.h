// What portable code asks of the main window: messages, repaints, timers, message boxes and beeps.
#pragma once

#include "base/geometry.h"
#include "instrument/messages.h"

#include <cstdint>
#include <string_view>

namespace kiv
{

// The values are the system's message box styles; combine them with |.
enum class BoxStyle : unsigned
{
    Ok = 0,
    OkCancel = 0x1,
    YesNoCancel = 0x3,
    YesNo = 0x4,
    Error = 0x10,
    Question = 0x20,
    Warning = 0x30,
    Information = 0x40,
    SetForeground = 0x10000,
    Topmost = 0x40000,
};

constexpr BoxStyle operator|(BoxStyle a, BoxStyle b)
{
    return static_cast<BoxStyle>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// The values are the system's button ids.
enum class BoxAnswer
{
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

// Every operation may be called from any thread. Send, SendCommand, UpdateNow and ShowMessage wait for the
// user-interface thread or the user, so hold no lock across them; ShowNotice waits for neither.
class Shell
{
public:
    virtual ~Shell() = default;

    void Post(UserMessage message, std::intptr_t wParam = 0, std::intptr_t lParam = 0)
    {
        PostToWindow(message, wParam, lParam);
    }
    std::intptr_t Send(UserMessage message, std::intptr_t wParam = 0, std::intptr_t lParam = 0)
    {
        return SendToWindow(message, wParam, lParam);
    }

    void PostCommand(Command command, unsigned notification = kNotifyMenu)
    {
        PostToWindow(kCommandMessage, CommandWord(command, notification), 0);
    }
    void SendCommand(Command command, unsigned notification = kNotifyMenu)
    {
        SendToWindow(kCommandMessage, CommandWord(command, notification), 0);
    }
    void PostClose() { PostToWindow(kCloseMessage, 0, 0); }

    void PostProgress(ProgressOp op, std::intptr_t argument = 0)
    {
        Post(UM_PROGRESS, static_cast<std::intptr_t>(op), argument);
    }
    std::intptr_t SendProgress(ProgressOp op, std::intptr_t argument = 0)
    {
        return Send(UM_PROGRESS, static_cast<std::intptr_t>(op), argument);
    }

    // Marks a rectangle of the client area, or all of it, for the next paint.
    virtual void Invalidate(const Rect& area) = 0;
    virtual void InvalidateAll() = 0;
    // Paints what is marked before returning.
    virtual void UpdateNow() = 0;
    void Repaint()
    {
        InvalidateAll();
        UpdateNow();
    }

    // Starting a running timer starts its period again.
    virtual void StartTimer(TimerId timer, int periodMs) = 0;
    virtual void StopTimer(TimerId timer) = 0;

    /// What the class library puts on a box that is given no caption of its own: the program's name.
    static constexpr std::string_view kDefaultCaption = "KIV";

    // A message box owned by the main window. An empty caption stands for none.
    BoxAnswer ShowMessage(std::string_view text, BoxStyle style = BoxStyle::Ok, std::string_view caption = {})
    {
        return RunMessageBox(text, style, caption);
    }
    // The same box for work that a remote command asked for, where nobody need be at the instrument to answer it: it
    // stays open for whoever comes by, and this returns at once. For boxes that only tell, with OK alone.
    void ShowNotice(std::string_view text, BoxStyle style = BoxStyle::Ok, std::string_view caption = {})
    {
        OpenNotice(text, style, caption);
    }
    // A notice when `unattended`, else a box that waits for its OK.
    void Tell(bool unattended, std::string_view text, BoxStyle style = BoxStyle::Ok, std::string_view caption = {})
    {
        if (unattended)
            ShowNotice(text, style, caption);
        else
            ShowMessage(text, style, caption);
    }
    // The system's sound for a message box of that style.
    void Beep(BoxStyle sound = BoxStyle::Ok) { PlayBeep(sound); }

    // For the libraries that want an owner for their windows.
    virtual std::uintptr_t WindowHandle() const = 0;

protected:
    static constexpr unsigned kCloseMessage = 0x10;    // WM_CLOSE
    static constexpr unsigned kCommandMessage = 0x111; // WM_COMMAND

    static constexpr std::intptr_t CommandWord(Command command, unsigned notification)
    {
        return static_cast<std::intptr_t>(notification << 16 | static_cast<unsigned>(command));
    }

private:
    virtual void PostToWindow(unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;
    virtual std::intptr_t SendToWindow(unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;
    virtual BoxAnswer RunMessageBox(std::string_view text, BoxStyle style, std::string_view caption) = 0;
    virtual void OpenNotice(std::string_view text, BoxStyle style, std::string_view caption) = 0;
    virtual void PlayBeep(BoxStyle sound) = 0;
};

} // namespace kiv
