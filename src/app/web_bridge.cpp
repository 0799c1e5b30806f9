// The CGI bridge: the browser pages' actions and the remote viewer's commands, carried out on the user-interface
// thread while the companion program that sent them waits.

#include "app/kiv_dlg.h"
#include "app/web_wiring.h"
#include "base/file.h"
#include "instrument/view_geometry.h"
#include "remote/core/web/bridge_blocks.h"
#include "remote/core/web/web_action.h"
#include "win/image.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace kiv
{
namespace
{

// Written for the codes that carry no action. They change nothing, so the line is the only sign, for whoever watches
// the program's output, that the message got through to the window.
constexpr std::string_view kAcknowledgedLine = "KIV web action\n";

constexpr auto kCommandWait = std::chrono::seconds(2);

bool WriteAll(HANDLE output, std::string_view bytes)
{
    while (!bytes.empty())
    {
        DWORD written = 0;
        const auto part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(output, bytes.data(), part, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// The command, which the server's worker writes right after starting the program. The wait is bounded, so a request
// without a body never holds the user interface.
std::string ReadCommand(HANDLE input)
{
    const auto deadline = std::chrono::steady_clock::now() + kCommandWait;
    DWORD available = 0;
    while (PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) && available == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (available == 0)
        return {};
    std::string text(std::min<std::size_t>(available, web::kMaxCommandBytes), '\0');
    DWORD read = 0;
    if (!ReadFile(input, text.data(), static_cast<DWORD>(text.size()), &read, nullptr))
        read = 0;
    text.resize(read);
    return text;
}

/// Applies an action of the browser pages (web_action.h).
class PageActionApplier
{
public:
    explicit PageActionApplier(CKivDlg& main) : m_main(main) {}

    void operator()(std::monostate) const {}
    void operator()(web::page_action::RenderImage) const { m_main.m_web.RenderScreenImage(); }

    void operator()(web::page_action::StepTime step) const
    {
        Panel().StepSetting(Scale::TimeBase(), Step::Move(step.direction));
    }

    void operator()(web::page_action::StepVolts step) const
    {
        Panel().StepSetting(Scale::VoltDiv(State().channels.iCurCh), Step::Move(step.direction));
    }

    void operator()(web::page_action::SelectChannel select) const
    {
        Instrument& instrument = State();
        SetViewMode(instrument, m_main.m_shell, Selection::Channel(instrument.channels.iCurCh));
        instrument.channels.iCurCh = select.channel;
        instrument.KvTrig.SetChannelOn(select.channel, true);
        Panel().BuildPanelPage();
    }

    void operator()(web::page_action::ShowPage show) const { Panel().BuildPanelPage(show.page); }
    void operator()(web::page_action::Acknowledge) const { std::fputs(kAcknowledgedLine.data(), stdout); }

private:
    Instrument& State() const { return m_main.m_instrument; }
    PanelWiring& Panel() const { return m_main.m_panel; }

    CKivDlg& m_main;
};

/// Applies a remote viewer's command, already checked (bridge_command.h).
class BridgeApplier
{
public:
    BridgeApplier(CKivDlg& main, HANDLE output) : m_main(main), m_output(output) {}

    void operator()(std::monostate) const {}

    void operator()(web::bridge::SendState) const
    {
        WriteAll(m_output, web::EncodeStateBlock(m_main.m_instrument));
        m_main.m_panel.BuildPanelPage(PanelPage::Utility);
        m_main.m_shell.InvalidateAll();
    }

    void operator()(web::bridge::SendWaveform) const
    {
        web::WriteWaveformBlock(m_main.m_instrument, [this](std::string_view piece) { WriteAll(m_output, piece); });
    }

    void operator()(web::bridge::StepTime step) const
    {
        m_main.m_panel.StepSetting(Scale::TimeBase(), Step::Move(step.direction));
        m_main.m_shell.Repaint();
    }

    void operator()(web::bridge::StepVolts step) const
    {
        m_main.m_panel.StepSetting(Scale::VoltDiv(step.channel), Step::Move(step.direction));
        m_main.m_shell.Repaint();
    }

    void operator()(web::bridge::SetTriggerLevel level) const
    {
        Instrument& instrument = m_main.m_instrument;
        instrument.channels.i64VoltThres[static_cast<std::size_t>(level.channel)] = level.levelUv;
        m_main.m_shell.Send(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels, 0);
        if (instrument.devices.m_fDemo)
        {
            instrument.KvTrig.levelUv = level.levelUv;
            m_main.m_hardware.KivSetting(SettingCode::Trigger, 0, &instrument.KvTrig);
        }
        RepaintNow(instrument.layout.m_rcScope);
    }

    void operator()(web::bridge::ShowPage show) const
    {
        m_main.m_panel.BuildPanelPage(show.page);
        RepaintNow(m_main.m_instrument.layout.m_rcPanel);
    }

    void operator()(web::bridge::PressChannelButton press) const
    {
        const Rect button = m_main.m_instrument.layout.channelButtons[static_cast<std::size_t>(press.channel)];
        const LPARAM at = MAKELPARAM(button.left, button.top);
        m_main.Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_main.Send(WM_LBUTTONUP, 0, at);
    }

    void operator()(web::bridge::PressRunStop) const { m_main.m_panel.OnCommand(Command::RunStop, kNotifyLeftClick); }

    void operator()(web::bridge::ChooseTriggerItem choice) const
    {
        m_main.m_panel.OnTriggerItem(choice.item, choice.choice);
        RepaintNow(m_main.m_instrument.layout.m_rcPanel);
    }

    void operator()(web::bridge::ChooseDisplayItem choice) const
    {
        m_main.m_panel.OnDisplayItem(choice.item, choice.choice);
        RepaintNow(m_main.m_instrument.layout.m_rcPanel);
    }

    void operator()(web::bridge::SetGround ground) const
    {
        m_main.m_instrument.channels.iGnd[static_cast<std::size_t>(ground.channel)] = ground.position;
        RepaintNow(m_main.m_instrument.layout.m_rcScope);
    }

private:
    void RepaintNow(const Rect& area) const
    {
        m_main.m_shell.Invalidate(area);
        m_main.m_shell.UpdateNow();
    }

    CKivDlg& m_main;
    HANDLE m_output;
};

} // namespace

LRESULT WebWiring::OnRemoteAction(WPARAM code, LPARAM argument)
{
    if (!m_server || !m_server->IsRunning())
        return 1;
    std::visit(PageActionApplier{m_main}, web::ReadPageAction(code, argument));
    m_main.m_shell.InvalidateAll();
    return 1;
}

void WebWiring::RenderScreenImage()
{
    const Rect screen = m_main.m_instrument.layout.m_rcScope;
    win::Surface picture({screen.Width() + 1, screen.Height() + 1});
    if (!picture.IsValid())
        return;
    picture.Fill({0, 0, screen.Width() + 1, screen.Height() + 1}, Rgb(0, 0, 255));
    if (m_main.m_instrument.print.fWordInvert)
    {
        POINT previous{};
        SetViewportOrgEx(picture, -screen.left, -screen.top, &previous);
        picture.Fill({screen.left - 1, screen.top - 1, screen.right + 1, screen.bottom + 1}, Rgb(255, 255, 255));
        m_main.m_screen.RenderScreen(picture, true, m_main.m_instrument.print.fPrintSmart);
        SetViewportOrgEx(picture, previous.x, previous.y, nullptr);
    }
    else
        BitBlt(picture, 0, 0, screen.Width(), screen.Height(), m_main.m_screen.BackBuffer(), screen.left, screen.top,
               SRCCOPY);
    const std::optional<std::string> jpeg = win::EncodeImage(picture, "image/jpeg");
    if (!jpeg)
        return;
    FileReplacement file(WebRoot() / "KIV.jpg");
    file.Write(*jpeg);
    (void)file.Commit();
}

LRESULT WebWiring::OnCgiCommand(HANDLE output, HANDLE input)
{
    if (!m_server || !m_server->IsCgiPair(output, input))
        return 0;
    const std::optional<web::BridgeCommand> command = web::ParseBridgeCommand(ReadCommand(input));
    if (!command)
        return 0;
    if (command->number < 0)
        return 1;
    std::string answer = CarryOut(*command, output);
    answer += '\0';
    WriteAll(output, answer);
    return 1;
}

std::string WebWiring::CarryOut(const web::BridgeCommand& command, HANDLE output)
{
    const web::BridgeDecision decision = web::DecideBridgeCommand(command, m_main.m_instrument);
    std::visit(BridgeApplier{m_main, output}, decision.action);
    return std::string(decision.answer);
}

} // namespace kiv
