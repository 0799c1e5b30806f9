// The CGI bridge: the browser pages' actions and the remote viewer's commands, carried out on the user-interface
// thread while the companion program that sent them waits.

#include "app/kiv_dlg.h"
#include "app/web_wiring.h"
#include "base/file.h"
#include "instrument/view_geometry.h"
#include "remote/core/web/bridge_blocks.h"
#include "win/image.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace kiv
{
namespace
{

enum class WebAction
{
    RenderImage = 0,
    Step = 1,
    ShowPage = 2,
};

enum class WebStep
{
    TimeDirection0,
    TimeDirection1,
    VoltsUp,
    VoltsDown,
    SelectChannel1,
    SelectChannel2,
};

constexpr std::string_view kOk = "\r\nOK";
constexpr std::string_view kUnknown = "\r\nUnknown";
constexpr std::string_view kError = "\r\nError";
constexpr std::int64_t kDownBit = 128;
constexpr std::int64_t kHighestGround = 16'000;
constexpr std::int64_t kHighestLevelUv = 100'000'000'000;
constexpr int kGroundChannels = 7; // the viewer mirrors ground positions of channels 0 to 6
constexpr auto kCommandWait = std::chrono::seconds(2);

StepDirection DirectionOf(bool down)
{
    return down ? StepDirection::Down : StepDirection::Up;
}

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

} // namespace

LRESULT WebWiring::OnRemoteAction(WPARAM code, LPARAM argument)
{
    if (!m_server || !m_server->IsRunning())
        return 1;
    Instrument& instrument = m_main.m_instrument;
    PanelWiring& panel = m_main.m_panel;
    const int current = instrument.channels.iCurCh;
    switch (static_cast<WebAction>(code))
    {
    case WebAction::RenderImage:
        RenderScreenImage();
        break;
    case WebAction::Step:
        switch (static_cast<WebStep>(argument))
        {
        case WebStep::TimeDirection0:
        case WebStep::TimeDirection1:
            panel.StepSetting(Scale::TimeBase(), Step::Move(DirectionOf(argument == 1)));
            break;
        case WebStep::VoltsUp:
            panel.StepSetting(Scale::VoltDiv(current), Step::Move(StepDirection::Down));
            break;
        case WebStep::VoltsDown:
            panel.StepSetting(Scale::VoltDiv(current), Step::Move(StepDirection::Up));
            break;
        case WebStep::SelectChannel1:
        case WebStep::SelectChannel2: {
            const int channel = argument == static_cast<LPARAM>(WebStep::SelectChannel1) ? 0 : 1;
            SetViewMode(instrument, m_main.m_shell, Selection::Channel(current));
            instrument.channels.iCurCh = channel;
            instrument.KvTrig.SetChannelOn(channel, true);
            panel.BuildPanelPage();
            break;
        }
        }
        break;
    case WebAction::ShowPage:
        if (argument >= 0 && argument <= static_cast<LPARAM>(PanelPage::Demo))
            panel.BuildPanelPage(static_cast<PanelPage>(argument));
        break;
    default:
        if (code >= 257 && code <= 261)
            std::fputs("KIV web action\n", stdout);
        break;
    }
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
    if (!command.wellFormed)
        return std::string(kError);
    Instrument& instrument = m_main.m_instrument;
    PanelWiring& panel = m_main.m_panel;
    Shell& shell = m_main.m_shell;
    const std::vector<std::int64_t>& arguments = command.arguments;
    const auto argument = [&](std::size_t i) { return arguments[i]; };

    switch (command.number)
    {
    case 0:
        if (argument(0) == 0)
        {
            WriteAll(output, web::EncodeStateBlock(instrument));
            panel.BuildPanelPage(PanelPage::Utility);
            shell.InvalidateAll();
            return {};
        }
        if (argument(0) == 1)
        {
            web::WriteWaveformBlock(instrument, [output](std::string_view piece) { WriteAll(output, piece); });
            return {};
        }
        return std::string(kUnknown);
    case 1:
        panel.StepSetting(Scale::TimeBase(), Step::Move(DirectionOf(argument(0) != 0)));
        shell.Repaint();
        return std::string(kOk);
    case 2: {
        const std::int64_t channel = argument(0) & (kDownBit - 1);
        if (argument(0) < 0 || argument(0) > 255 || !instrument.devices.HasChannel(static_cast<int>(channel)))
            return std::string(kError);
        panel.StepSetting(Scale::VoltDiv(static_cast<int>(channel)),
                          Step::Move(DirectionOf((argument(0) & kDownBit) != 0)));
        shell.Repaint();
        return std::string(kOk);
    }
    case 3: {
        const std::int64_t channel = argument(0);
        const std::int64_t level = argument(1);
        if ((channel != 0 && channel != 1) || level < -kHighestLevelUv || level > kHighestLevelUv)
            return {};
        instrument.channels.i64VoltThres[static_cast<std::size_t>(channel)] = level;
        shell.Send(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels, 0);
        if (instrument.devices.m_fDemo)
        {
            instrument.KvTrig.levelUv = level;
            m_main.m_hardware.KivSetting(SettingCode::Trigger, 0, &instrument.KvTrig);
        }
        shell.Invalidate(instrument.layout.m_rcScope);
        shell.UpdateNow();
        return {};
    }
    case 4:
        if (argument(0) < 0 || argument(0) > static_cast<std::int64_t>(PanelPage::Demo))
            return {};
        panel.BuildPanelPage(static_cast<PanelPage>(argument(0)));
        shell.Invalidate(instrument.layout.m_rcPanel);
        shell.UpdateNow();
        return {};
    case 5: {
        if (argument(0) < 0 || argument(0) >= kMaxChannels)
            return {};
        const Rect button = instrument.layout.channelButtons[static_cast<std::size_t>(argument(0))];
        const LPARAM at = MAKELPARAM(button.left, button.top);
        m_main.Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_main.Send(WM_LBUTTONUP, 0, at);
        return {};
    }
    case 6:
        panel.OnCommand(Command::RunStop, kNotifyLeftClick);
        return {};
    case 7:
        if (ApplyPanelItem(static_cast<int>(argument(0)), argument(1)))
        {
            shell.Invalidate(instrument.layout.m_rcPanel);
            shell.UpdateNow();
        }
        return {};
    case 8:
        if (argument(0) < 0 || argument(0) >= kGroundChannels || argument(1) < 0 || argument(1) > kHighestGround)
            return {};
        instrument.channels.iGnd[static_cast<std::size_t>(argument(0))] = static_cast<std::int32_t>(argument(1));
        shell.Invalidate(instrument.layout.m_rcScope);
        shell.UpdateNow();
        return {};
    default:
        return std::string(kError);
    }
}

// Only choices from the item's own list reach the handlers, and none that would open a window on this computer.
bool WebWiring::ApplyPanelItem(int item, std::int64_t value)
{
    const Instrument& instrument = m_main.m_instrument;
    PanelWiring& panel = m_main.m_panel;
    if (value < 0 || value > INT32_MAX)
        return false;
    const int choice = static_cast<int>(value);
    const int channels = instrument.devices.ChannelCount();
    switch (instrument.panel.iFlowFunc)
    {
    case PanelPage::Trigger:
        switch (static_cast<TriggerItem>(item))
        {
        case TriggerItem::Mode:
            if (choice > static_cast<int>(TriggerMode::Single))
                return false;
            break;
        case TriggerItem::RecordLength:
            if (choice >= static_cast<int>(instrument.timeBase.RecordLengths().size()))
                return false;
            break;
        case TriggerItem::SourceA:
            if (choice > channels)
                return false;
            break;
        case TriggerItem::Condition: // the first two conditions exist for every trigger type
            if (choice > 1)
                return false;
            break;
        default:
            return false;
        }
        panel.OnTriggerItem(static_cast<TriggerItem>(item), choice);
        return true;
    case PanelPage::Display:
        switch (static_cast<DisplayItem>(item))
        {
        case DisplayItem::SubPage:
            if (choice > 2)
                return false;
            break;
        case DisplayItem::Coupling:
            if (!instrument.devices.HasChannel(choice >> 16) || (choice & 0xFFFF) > 2)
                return false;
            break;
        default:
            return false;
        }
        panel.OnDisplayItem(static_cast<DisplayItem>(item), choice);
        return true;
    default:
        return false;
    }
}

} // namespace kiv
