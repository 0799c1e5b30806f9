#include "remote/web/tcpip_dialog.h"

#include "remote/core/web/tcpip_settings.h"
#include "remote/web/tcpip_ids.h"

#include <string>

namespace kiv
{
namespace
{

constexpr int kServerControls[] = {IDC_TCPIP_SERVER_PORT_LABEL, IDC_TCPIP_SERVER_PORT};
constexpr int kClientControls[] = {IDC_TCPIP_ADDRESS_LABEL, IDC_TCPIP_ADDRESS,     IDC_TCPIP_CLIENT_PORT_LABEL,
                                   IDC_TCPIP_CLIENT_PORT,   IDC_TCPIP_SPEED_LABEL, IDC_TCPIP_SPEED};
constexpr int kPeriodControls[] = {IDC_TCPIP_PERIOD_LABEL, IDC_TCPIP_PERIOD, IDC_TCPIP_PERIOD_UNIT};

// Whether the control with the focus has a use of its own for the key: a push button presses itself, an open list
// closes.
bool TakesKeyItself(const MSG& message)
{
    constexpr LRESULT kOwnUses = DLGC_DEFPUSHBUTTON | DLGC_WANTMESSAGE | DLGC_WANTALLKEYS;
    return SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)) & kOwnUses;
}

} // namespace

Tcpip::Tcpip(RemoteState& remote) : Dialog(IDD_TCPIP), m_remote(remote) {}

void Tcpip::OnInitDialog()
{
    CheckRadioButton(Hwnd(), IDC_TCPIP_SERVER, IDC_TCPIP_CLIENT,
                     m_remote.m_fServerRole ? IDC_TCPIP_SERVER : IDC_TCPIP_CLIENT);
    Item(IDC_TCPIP_ADDRESS).Send(IPM_SETADDRESS, 0, static_cast<LPARAM>(m_remote.m_dwServerIp));
    const std::string port = std::to_string(static_cast<unsigned>(m_remote.m_iWebPort));
    Item(IDC_TCPIP_SERVER_PORT).SetText(port);
    Item(IDC_TCPIP_CLIENT_PORT).SetText(port);
    Item(IDC_TCPIP_PERIOD).SetText(std::to_string(static_cast<unsigned>(m_remote.m_iClientPollMs)));
    const auto speeds = Item<win::ComboBox>(IDC_TCPIP_SPEED);
    for (const web::NetworkSpeed& speed : web::kNetworkSpeeds)
        speeds.Add(speed.name);
    speeds.Select(web::SpeedOfPeriod(m_remote.m_iClientPollMs));
    UpdateControls();
}

bool Tcpip::OnCommand(int id, int notification)
{
    switch (id)
    {
    case IDC_TCPIP_SERVER:
    case IDC_TCPIP_CLIENT:
        // The port edit between them starts a group of its own, so the two are kept apart here.
        CheckRadioButton(Hwnd(), IDC_TCPIP_SERVER, IDC_TCPIP_CLIENT, id);
        UpdateControls();
        return true;
    case IDC_TCPIP_SPEED:
        if (notification == CBN_SELCHANGE)
            UpdateControls();
        return true;
    case IDC_TCPIP_DEFAULT:
        OnDefault();
        return true;
    default:
        return false;
    }
}

bool Tcpip::IsServerChecked() const
{
    return Item<win::Button>(IDC_TCPIP_SERVER).IsChecked();
}

void Tcpip::UpdateControls()
{
    const bool server = IsServerChecked();
    for (const int id : kServerControls)
        Item(id).Enable(server);
    for (const int id : kClientControls)
        Item(id).Enable(!server);
    const int speed = Item<win::ComboBox>(IDC_TCPIP_SPEED).Selection();
    for (const int id : kPeriodControls)
        Item(id).Enable(!server && speed == web::kCustomSpeed);
    if (speed >= 0 && speed < web::kCustomSpeed)
        Item(IDC_TCPIP_PERIOD).SetText(std::to_string(web::kNetworkSpeeds[speed].periodMs));
}

void Tcpip::OnDefault()
{
    const std::string port = std::to_string(web::kDefaultPort);
    Item(IDC_TCPIP_SERVER_PORT).SetText(port);
    Item(IDC_TCPIP_CLIENT_PORT).SetText(port);
}

// The four fields of the address control carry the id of OK, and Wine's dialog manager looks for the default button
// among the controls' own children as well: it finds the first field, which is disabled in server mode, and Enter then
// does nothing. So Enter presses OK here.
bool Tcpip::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && !TakesKeyItself(message))
    {
        Send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), Item(IDOK).Hwnd());
        return true;
    }
    return Dialog::PreTranslateMessage(message);
}

void Tcpip::OnOK()
{
    const std::string serverPort = Item(IDC_TCPIP_SERVER_PORT).Text();
    const std::string clientPort = Item(IDC_TCPIP_CLIENT_PORT).Text();
    const std::string period = Item(IDC_TCPIP_PERIOD).Text();
    const web::TcpipCheck check = web::CheckTcpipChoice(
        {.serverMode = IsServerChecked(), .serverPort = serverPort, .clientPort = clientPort, .periodMs = period});
    if (check.problem)
    {
        ShowMessage(web::Describe(*check.problem));
        return;
    }
    const web::TcpipSettings& settings = *check.settings;
    m_remote.m_iWebPort = settings.port;
    m_remote.m_fServerRole = settings.serverMode;
    if (!settings.serverMode)
    {
        DWORD address = 0;
        Item(IDC_TCPIP_ADDRESS).Send(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
        m_remote.m_dwServerIp = address;
        m_remote.m_iClientPollMs = *settings.periodMs;
    }
    EndDialog(IDOK);
}

} // namespace kiv
