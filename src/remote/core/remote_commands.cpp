#include "remote/core/remote_commands.h"

#include "base/arithmetic.h"
#include "base/encoding.h"
#include "base/text.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "panel/core/panel.h"
#include "panel/core/panel_host.h"
#include "remote/core/command_tree.h"
#include "remote/core/remote_host.h"

#include <algorithm>
#include <mutex>

namespace kiv
{

RemoteCommands::RemoteCommands(const RemoteLinks& links)
    : instrument(links.instrument), panel(links.panel), shell(links.shell), hardware(links.hardware), host(links.host)
{
}

void RemoteCommands::QueueRemoteCommand(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    host.LogCommand(text);
    m_saRemoteQueue.emplace_back(text);
    shell.Send(UM_REMOTE_COMMAND);
}

void RemoteCommands::OnRemoteCommand()
{
    if (m_saRemoteQueue.empty())
        return;
    std::string command = ToUpper(m_saRemoteQueue.front());
    m_saRemoteQueue.pop_front();

    // This command may run inside another one, whose client sent it while receiving an answer; that one goes on
    // afterwards with the frame that it chose.
    const bool outerUsesSnapshot = m_usesSnapshot;
    const AcqParamBlock data = ChooseDataBlock();
    std::string reply;
    DispatchTopTable(*this, std::move(command), reply, data);
    m_usesSnapshot = outerUsesSnapshot;
}

void RemoteCommands::ResetLink()
{
    m_saRemoteQueue.clear();
    m_iDataSourceCh = 0;
    instrument.remote.m_bRemoteStatus = 0;
}

// Peers read the answer in the system's code page, as the text of a program of theirs.
void RemoteCommands::SendRemoteReply(std::string_view text)
{
    host.LogReturn(text);
    std::string block = ToAnsi(text);
    block.push_back('\0');
    host.SendToClient(ReplyKind::Text, std::as_bytes(std::span(block)));
}

void RemoteCommands::SendSamples(std::span<const std::int16_t> codes)
{
    host.LogReturn("<Waveform Data>");
    // The codes go as they stand in memory: the client reads them little-endian, as every Windows machine stores them.
    host.SendToClient(ReplyKind::Samples, std::as_bytes(codes));
}

void RemoteCommands::ShowPanelPage(PanelPage page)
{
    panel.BuildPanelPage(page);
    shell.Repaint();
}

void RemoteCommands::RebuildPanelPage()
{
    panel.BuildPanelPage();
    shell.Repaint();
}

// The capture thread takes the press at its next look at the units.
void RemoteCommands::WaitForRunStopTaken(bool wasStopped)
{
    const RunControl& run = instrument.run;
    if (!run.m_fRunStopRequest)
        return;
    const PanelCapture& capture = panel.Context().host.capture;
    host.WaitFor([&] { return run.m_fStopped != wasStopped || !capture.IsCaptureThreadAlive(); });
}

AcqParamBlock RemoteCommands::ChooseDataBlock()
{
    const std::scoped_lock lock(instrument.m_hDrawSem);
    const LockedFrame& locked = instrument.frame.locked;
    // Only a frame that this LOCK really copied is served: without a copy the snapshot is stale or empty.
    m_usesSnapshot = instrument.remote.m_iLockState == LockState::Taken && locked.m_fCopied;
    return ServedFrame().Block();
}

FrameView RemoteCommands::ServedFrame() const
{
    return m_usesSnapshot ? LockedFrameView(instrument) : LiveFrameView(instrument);
}

std::vector<std::int16_t> RemoteCommands::ReadCodes(int channel, std::int64_t first, std::int64_t count) const
{
    const std::scoped_lock lock(instrument.m_hDrawSem);
    if (!instrument.devices.HasChannel(channel))
        return {};
    const std::span<const std::int16_t> codes = ServedFrame().Samples(channel);
    const auto size = static_cast<std::int64_t>(codes.size());
    const std::int64_t begin = std::clamp<std::int64_t>(first, 0, size);
    const std::int64_t end =
        std::clamp<std::int64_t>(SaturatingAdd(first, std::max<std::int64_t>(count, 0)), begin, size);
    return {codes.begin() + begin, codes.begin() + end};
}

} // namespace kiv
