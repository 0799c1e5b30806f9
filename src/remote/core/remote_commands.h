// The dispatcher of the remote commands: the queue that the link fills, and what every handler works with. Commands
// typed into the command monitor take the same road.
#pragma once

#include "hwapi/acq_param_block.h"
#include "instrument/frame_view.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

class HardwareLibrary;
class Panel;
class RemoteHost;
class Shell;
struct Instrument;
enum class PanelPage : std::int32_t;

struct RemoteLinks
{
    Instrument& instrument;
    Panel& panel;
    Shell& shell;
    HardwareLibrary& hardware;
    RemoteHost& host;
};

/// Everything here runs on the user-interface thread.
class RemoteCommands
{
public:
    explicit RemoteCommands(const RemoteLinks& links);

    // ---- The link ----

    /// Logs the text in the monitor, queues it, and runs it at once through UM_REMOTE_COMMAND. The text is taken up to
    /// its first NUL.
    void QueueRemoteCommand(std::string_view text);
    /// UM_REMOTE_COMMAND: takes the oldest command off the queue, then runs it. So a command or a registration that
    /// the client sends while it receives an answer is neither lost nor the cause of a second run of this one.
    void OnRemoteCommand();
    /// A client registered or left: the queue is emptied, channel 1 is the waveform source again, and the wave status
    /// is cleared.
    void ResetLink();

    // ---- For the handlers ----

    /// The one way a handler answers with text: into the monitor's "Return" column, and to the client as a text block
    /// with its NUL. An empty text is sent too.
    void SendRemoteReply(std::string_view text);
    /// Codes of the source channel as a sample block; the monitor shows "<Waveform Data>".
    void SendSamples(std::span<const std::int16_t> codes);

    /// Shows the page on the side panel and repaints it, as the panel's own buttons do.
    void ShowPanelPage(PanelPage page);
    /// Rebuilds the page shown and repaints it.
    void RebuildPanelPage();
    /// After a press of Run/Stop has been asked for, with the stop flag as it was before: returns once the capture
    /// thread has taken the press, so that the next command finds the new state, and a press that it asks for is one
    /// of its own rather than the same one. Returns at once when nothing is asked for or no capture thread runs.
    void WaitForRunStopTaken(bool wasStopped);

    /// The command that is running reports on the frame frozen by LOCK (else on the live one).
    bool UsesSnapshot() const { return m_usesSnapshot; }
    /// `count` codes of a channel from `first` on, read under the drawing lock from the frame that `data` describes.
    /// The range is cut to the samples that the frame holds.
    std::vector<std::int16_t> ReadCodes(int channel, std::int64_t first, std::int64_t count) const;

    Instrument& instrument;
    Panel& panel;
    Shell& shell;
    HardwareLibrary& hardware;
    RemoteHost& host;

    int m_iDataSourceCh = 0;   ///< the channel that "WAVEFORM?" sends and the "WFMPRE:" queries describe
    int m_iRemoteSubIndex = 0; ///< stored by the indexed sub-dispatchers before they call their handler

private:
    /// A copy, taken under the drawing lock, of the block that the next command reports on.
    AcqParamBlock ChooseDataBlock();
    /// The frame that the command reports on; hold the drawing lock while it is read.
    FrameView ServedFrame() const;

    std::deque<std::string> m_saRemoteQueue;
    bool m_usesSnapshot = false;
};

} // namespace kiv
