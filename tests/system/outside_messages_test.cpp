// Any program on the desktop can post the windows of this one their private messages and send them copy-data blocks.
// Whatever words those carry, the program must neither crash nor hang, and must go on answering its bridge program.
#include "base/format.h"
#include "instrument/file_key.h"
#include "instrument/messages.h"
#include "instrument/settings.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/remote_peer.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

namespace kiv::test
{
namespace
{

/// The Decode dialog's item on the DISPLAY page's second part, which starts at its tenth item.
constexpr int kDecodeItem = 8;
constexpr int kSecondDisplayPart = 10;

/// A stranger's words: nothing, the first page of memory, all bits set, and the largest number.
constexpr std::intptr_t kHostileWords[] = {0, 1, -1, std::numeric_limits<std::intptr_t>::max()};

/// The main window's private messages, and those that its threads and dialogs post to themselves.
std::vector<UINT> PrivateMessages()
{
    std::vector<UINT> messages;
    for (UINT id = UM_APPLY_TRIGGER_LEVEL; id <= UM_RENDER_REPORT_PICTURE; ++id)
        messages.push_back(id);
    messages.insert(messages.end(), {UM_HTTP_REQUEST_DONE, UM_PRESS_RUN_STOP, WM_USER + 1, WM_USER + 5});
    for (UINT id = WM_APP; id <= WM_APP + 2; ++id)
        messages.push_back(id);
    messages.insert(messages.end(), {WM_APP + 0x20, WM_APP + 0x21});
    return messages;
}

/// A window handle as a register block carries it.
std::uint32_t Handle32(win::WindowRef window)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window.Hwnd()));
}

/// Whether the window's thread still takes messages.
bool Answers(win::WindowRef window)
{
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, UM_PING, 0, 0, SMTO_ABORTIFHUNG, 60'000, &ignored) != 0;
}

class OutsideMessages : public testing::Test
{
protected:
    enum class AfterEach
    {
        CloseWhatOpened,
        LeaveOpen,
    };

    /// Posts every private message with every pair of hostile words to each of the windows. (The system's own
    /// dialogs that the messages open, such as the printer's, are not posted to: theirs are not this program's.)
    void PostEverything(std::initializer_list<win::WindowRef> targets, AfterEach after)
    {
        for (const UINT message : PrivateMessages())
        {
            for (const std::intptr_t wParam : kHostileWords)
            {
                for (const std::intptr_t lParam : kHostileWords)
                {
                    const std::string what = Format("message 0x%X, words %lld and %lld", message,
                                                    static_cast<long long>(wParam), static_cast<long long>(lParam));
                    SCOPED_TRACE(what);
                    // A crash ends the test by an exception, which loses the trace.
                    std::printf("%s\n", what.c_str());
                    std::fflush(stdout);
                    for (const win::WindowRef window : targets)
                        PostMessageW(window, message, static_cast<WPARAM>(wParam), lParam);
                    StillAnswers(after);
                }
            }
        }
    }

    void StillAnswers(AfterEach after = AfterEach::CloseWhatOpened)
    {
        Program::ThrowIfAnyCrashed();
        if (after == AfterEach::CloseWhatOpened)
            program->CloseWhatHoldsTheMainWindow();
        Settle(main);
        ASSERT_TRUE(Answers(main));
    }

    /// The bridge program still gets its answers.
    void StillServesTheBridge()
    {
        // The program sends no answer to a client that seems to hang, which a thread that has long not looked at its
        // messages does.
        MSG pending;
        while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&pending);
        Peer bridge(main);
        bridge.Register();
        EXPECT_EQ(bridge.Reply("*NUMCHS?"), channels);
    }

    /// Starts the program in demo mode, or on a shipped rig.
    void Start(std::string_view rig = {})
    {
        if (!rig.empty())
            installation.UseShippedRig(rig);
        program.emplace(installation);
        panel.emplace(*program);
        main = panel->Main();
        Peer bridge(main);
        bridge.Register();
        channels = bridge.Reply("*NUMCHS?");
        ASSERT_NE(channels, "(none)");
    }

    const Installation installation;
    std::optional<Program> program;
    std::optional<FrontPanel> panel;
    win::WindowRef main;
    std::string channels; ///< the answer to "*NUMCHS?" at the start
};

TEST_F(OutsideMessages, PrivateMessagesWithHostileWordsNeitherCrashNorHang)
{
    Start();
    PostEverything({main}, AfterEach::CloseWhatOpened);
    StillServesTheBridge();
    // An auto-set that one of the messages started may end with its hint as the program closes, and the main window
    // ends once the hint is answered.
    program->ExpectExit();
    main.Post(WM_CLOSE);
    WaitUntil("the program's end", [&] {
        program->CloseWhatHoldsTheMainWindow();
        return WaitForSingleObject(program->Process(), 0) == WAIT_OBJECT_0;
    });
    EXPECT_EQ(program->WaitForExit(), 0);
}

// The Decode dialog runs a loop of its own, which takes the main window's messages too, and has a private message of
// its own. What the messages open over it stays open until the end.
TEST_F(OutsideMessages, PrivateMessagesWhileTheDecodeDialogIsOpenNeitherCrashNorHang)
{
    {
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(kEnvironmentKey);
        key.SetDWORDValue("iFuncDspStart", kSecondDisplayPart);
    }
    Start("bus-uart.ini");
    panel->ShowPage(PanelPage::Display);
    panel->ClickItem(kDecodeItem);
    const win::WindowRef decode = program->WaitForWindow("Decode Settings");
    PostEverything({main, decode}, AfterEach::LeaveOpen);
    // Boxes, menus and file dialogs lie over each other now, each in a loop of its own, and the innermost takes the
    // bridge's commands. The program is ended from outside, since only a user could close all that in turn.
    StillServesTheBridge();
}

TEST_F(OutsideMessages, CopyDataBlocksOfEveryKindAndSizeNeitherCrashNorHang)
{
    Start();
    Peer stranger(main, "Stranger");
    const std::uint32_t handles[] = {0, 1, 0xFFFF'FFFF, Handle32(main)};
    const char unended[] = {'*', 'I', 'D', 'N', '?'};
    for (const UINT_PTR kind : {kCommand, UINT_PTR{1}, kRegister, kUnregister, kIdentify, kProgramFolder, UINT_PTR{6},
                                UINT_PTR{0xFFFF}, ~UINT_PTR{0}})
    {
        SCOPED_TRACE(Format("kind %llu", static_cast<unsigned long long>(kind)));
        stranger.Send(kind, nullptr, 0);
        stranger.Send(kind, unended, sizeof unended);
        for (const std::uint32_t& handle : handles)
        {
            stranger.Send(kind, &handle, sizeof handle);
            stranger.Send(kind, &handle, 3);
            // A command now, which goes to whoever was registered last.
            stranger.Send(kCommand, "*IDN?", 6);
            StillAnswers();
        }
    }
    StillServesTheBridge();
    EXPECT_EQ(program->Close(), 0);
}

// Answers go to the registered window, so a handle that names no window, or one of the program's own, which would
// take the answers for commands, is not registered.
TEST_F(OutsideMessages, OnlyAWindowOfAnotherProgramIsRegistered)
{
    Start();
    Peer stranger(main, "Stranger");
    stranger.Unregister();
    for (const std::uint32_t handle : {0U, 1U, 0xFFFF'FFFFU, Handle32(main)})
    {
        stranger.Send(kRegister, &handle, sizeof handle);
        EXPECT_EQ(stranger.Identify(), kNoClient) << handle;
    }
    stranger.Register();
    EXPECT_EQ(stranger.Identify(), kOtherClient);
    EXPECT_EQ(program->Close(), 0);
}

} // namespace
} // namespace kiv::test
