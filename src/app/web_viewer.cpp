// The remote viewer: this copy shows and operates the instrument of another copy that serves the web.

#include "app/kiv_dlg.h"
#include "app/web_wiring.h"
#include "base/format.h"
#include "instrument/wo_sys.h"
#include "remote/core/web/bridge_blocks.h"
#include "remote/web/http_client.h"

namespace kiv
{
namespace
{

constexpr std::string_view kRelay = "cgi-bin/kivcgi2.exe";
constexpr std::size_t kShortestWaveformAnswer = 4752;

std::string DottedAddress(std::uint32_t address)
{
    return Format("%d.%d.%d.%d", address >> 24, (address >> 16) & 255, (address >> 8) & 255, address & 255);
}

} // namespace

void WebWiring::PushLocalState()
{
    const Instrument& instrument = m_main.m_instrument;
    const ChannelSettings& channels = instrument.channels;
    const TimeBase& timeBase = instrument.timeBase;
    m_pStateSnapshot = LocalState{.samplePeriodPs = timeBase.m_i64SamplePeriod,
                                  .timeDiv = timeBase.i64TimeDiv,
                                  .voltDiv = channels.imvVoltDiv,
                                  .ground = channels.iGnd,
                                  .probe = channels.iProbe,
                                  .probeType = channels.iProbeType,
                                  .probeCurrent = channels.iProbeCurrent,
                                  .currentChannel = channels.iCurCh,
                                  .levels = channels.i64VoltThres,
                                  .levelsB = channels.i64VoltThresB,
                                  .decimation = timeBase.iSecBlock,
                                  .acquisitionWord = timeBase.m_iAcqWord,
                                  .calibration = instrument.calibration.tables,
                                  .demo = instrument.devices.m_fDemo,
                                  .trigger = instrument.KvTrig};
    m_fLinkOk = true;
    m_fFailureUnreported = true;
}

void WebWiring::PopLocalState()
{
    if (!m_pStateSnapshot)
    {
        m_main.m_shell.ShowMessage("Critical Error");
        return;
    }
    Instrument& instrument = m_main.m_instrument;
    const LocalState& saved = *m_pStateSnapshot;
    ChannelSettings& channels = instrument.channels;
    TimeBase& timeBase = instrument.timeBase;
    {
        const std::lock_guard lock(instrument.m_hDrawSem);
        timeBase.m_i64SamplePeriod = saved.samplePeriodPs;
        timeBase.i64TimeDiv = saved.timeDiv;
        channels.imvVoltDiv = saved.voltDiv;
        channels.iGnd = saved.ground;
        channels.iProbe = saved.probe;
        channels.iProbeType = saved.probeType;
        channels.iProbeCurrent = saved.probeCurrent;
        channels.iCurCh = saved.currentChannel;
        channels.i64VoltThres = saved.levels;
        channels.i64VoltThresB = saved.levelsB;
        timeBase.iSecBlock = saved.decimation;
        timeBase.m_iAcqWord = saved.acquisitionWord;
        instrument.calibration.tables = saved.calibration;
        instrument.devices.m_fDemo = saved.demo;
        instrument.KvTrig = saved.trigger;
    }
    m_pStateSnapshot.reset();
}

bool WebWiring::SendServerRequest(std::string_view query, RequestKind kind)
{
    RemoteState& remote = m_main.m_instrument.remote;
    if (!m_fLinkOk)
    {
        ReportLostConnection();
        return false;
    }
    const std::optional<std::string> answer = web::HttpRequestToFile({.server = DottedAddress(remote.m_dwServerIp),
                                                                      .port = remote.m_iWebPort,
                                                                      .object = std::string(kRelay),
                                                                      .body = std::string(query)});
    m_fLinkOk = answer.has_value();
    if (!answer)
    {
        ReportLostConnection();
        return false;
    }
    switch (kind)
    {
    case RequestKind::Command:
        return true;
    case RequestKind::State:
        return TakeState(*answer);
    case RequestKind::Waveform:
        if (answer->size() > kShortestWaveformAnswer)
        {
            Instrument& instrument = m_main.m_instrument;
            if (const auto frame = web::DecodeWaveformBlock(*answer, instrument.devices.ChannelCount()))
                web::TakeOverFrame(instrument, *frame);
            m_main.m_shell.Repaint();
        }
        m_main.m_shell.StartTimer(TIMER_CLIENT_POLL, remote.m_iClientPollMs);
        return true;
    }
    return false;
}

// The server's calibration and trigger levels; true when it runs the same program and library as this copy.
bool WebWiring::TakeState(std::string_view body)
{
    const std::optional<web::ServerState> state = web::DecodeStateBlock(body);
    if (!state)
        return false;
    Instrument& instrument = m_main.m_instrument;
    {
        const std::lock_guard lock(instrument.m_hDrawSem);
        instrument.calibration.tables = state->calibration;
        instrument.devices.m_fDemo = state->demo != 0;
        instrument.channels.i64VoltThres = state->levels;
    }
    m_main.m_shell.Repaint();
    return state->program == instrument.devices.m_iVerExe && state->library == instrument.devices.m_iVerLib;
}

// A lost server ends the viewing at once, with one message.
void WebWiring::ReportLostConnection()
{
    RemoteState& remote = m_main.m_instrument.remote;
    if (!remote.IsClient())
        return;
    if (std::exchange(m_fFailureUnreported, false))
        m_main.m_shell.ShowMessage("Connection to Server Failed", BoxStyle::Ok, Shell::kDefaultCaption);
    LeaveClientMode();
}

void WebWiring::LeaveClientMode()
{
    RemoteState& remote = m_main.m_instrument.remote;
    remote.m_fClientOn = false;
    m_main.m_shell.StopTimer(TIMER_CLIENT_POLL);
    m_main.m_panel.BuildPanelPage();
    PopLocalState();
    m_main.m_shell.Post(UM_START_ACQUISITION);
    m_main.m_shell.Repaint();
}

void WebWiring::OnClientPoll()
{
    RemoteState& remote = m_main.m_instrument.remote;
    if (!remote.IsClient() || m_main.m_acquisition.IsCaptureThreadAlive())
        return;
    m_main.m_shell.StopTimer(TIMER_CLIENT_POLL);
    bool ok = true;
    if (remote.m_fClientStatePending.exchange(false))
        ok = SendServerRequest("KIV=0 0", RequestKind::State);
    if (ok)
    {
        SendServerRequest("KIV=0 1", RequestKind::Waveform);
        m_main.m_shell.Post(UM_COMMIT_MEASURE_TEXT);
    }
    else if (remote.IsClient())
    {
        m_main.m_panel.OnUtilityItem(UtilityItem::TcpIp);
        m_main.m_shell.ShowMessage(woSys::LoadText(TextId::ServerVersionDiffers), BoxStyle::Error);
    }
}

} // namespace kiv
