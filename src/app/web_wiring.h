// Ties the web server, the CGI bridge and the remote viewer to the main window and the instrument.
#pragma once

#include "instrument/instrument.h"
#include "remote/core/web/bridge_command.h"
#include "remote/web/web_server.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

class CKivDlg;

/// What a remote viewer's data overwrites, put aside while it views.
struct LocalState
{
    std::int64_t samplePeriodPs;
    std::int64_t timeDiv;
    PerChannel<std::int32_t> voltDiv, ground, probe;
    PerChannel<ProbeType> probeType;
    PerChannel<std::int32_t> probeCurrent;
    std::int32_t currentChannel;
    PerChannel<std::int64_t> levels, levelsB;
    std::int32_t decimation, acquisitionWord;
    CalibrationTables calibration;
    bool demo;
    TriggerRecord trigger;
};

class WebWiring
{
public:
    explicit WebWiring(CKivDlg& main);

    /// Start-up: writes the web root.
    void OnInitDialog();
    void OnDestroy();

    /// Prepares the names and the web root; false when the system's sockets are not available.
    bool InitWebServer();
    bool StartWebServer();
    void StopWebServer();

    // The remote viewer (web_viewer.cpp).
    enum class RequestKind
    {
        Command,
        State,
        Waveform,
    };
    void PushLocalState();
    void PopLocalState();
    bool SendServerRequest(std::string_view query, RequestKind kind);

    /// Writes the screen into the picture that the browser pages show.
    void RenderScreenImage();

private:
    void RouteMessages();
    std::filesystem::path WebRoot() const;

    // The bridge (web_bridge.cpp).
    LRESULT OnRemoteAction(WPARAM code, LPARAM argument);
    LRESULT OnCgiCommand(HANDLE output, HANDLE input);
    std::string CarryOut(const web::BridgeCommand& command, HANDLE output);

    // The viewer.
    void OnClientPoll();
    void LeaveClientMode();
    bool TakeState(std::string_view body);
    void ReportLostConnection();

    CKivDlg& m_main;
    std::optional<web::WebServer> m_server;
    web::Site m_site;
    std::string m_strHostName;
    std::string m_strSavedTitle;

    bool m_fLinkOk = false;
    bool m_fFailureUnreported = false;
    std::optional<LocalState> m_pStateSnapshot;
};

} // namespace kiv
