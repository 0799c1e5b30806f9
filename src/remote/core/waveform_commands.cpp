// The waveform transfer commands: the source channel, the ready flag, the preamble by which a client scales the
// samples, and the sample block itself.

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/local_time.h"
#include "base/parse.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "panel/core/panel.h"
#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kiv
{
namespace
{

constexpr std::int64_t kPsPerSecond = 1'000'000'000'000;
// The ground code of the screen centre, and the codes per division.
constexpr int kCentreGround = 8000;
constexpr double kGroundPerDivision = 2000;
// Of the interpolated points, those on the screen.
constexpr int kFirstInterpolatedOnScreen = 200;
constexpr int kInterpolatedOnScreen = 400;

KIV_REMOTE_HANDLER(CmdWfmPreConvMethodQuery);
KIV_REMOTE_HANDLER(CmdWfmPreTimeQuery);
KIV_REMOTE_HANDLER(CmdWfmPreYMulQuery);
KIV_REMOTE_HANDLER(CmdWfmPreYOfsAQuery);
KIV_REMOTE_HANDLER(CmdWfmPreYOfsBQuery);
KIV_REMOTE_HANDLER(CmdWfmPreXIncrQuery);
KIV_REMOTE_HANDLER(CmdWfmPreXOfsQuery);
KIV_REMOTE_HANDLER(CmdWfmPreOnQuery);
KIV_REMOTE_HANDLER(CmdWfmPreProbeQuery);
KIV_REMOTE_HANDLER(CmdWfmPreVoltsQuery);
KIV_REMOTE_HANDLER(CmdWfmPreOffsetQuery);
KIV_REMOTE_HANDLER(CmdWfmPrePositionQuery);

constexpr std::array kWfmPreTable{
    RemoteCmdEntry{"CONVMETHOD?", CmdWfmPreConvMethodQuery},
    RemoteCmdEntry{"CONVM?", CmdWfmPreConvMethodQuery},
    RemoteCmdEntry{"TIME?", CmdWfmPreTimeQuery},
    RemoteCmdEntry{"YMUL?", CmdWfmPreYMulQuery},
    RemoteCmdEntry{"YOFSA?", CmdWfmPreYOfsAQuery},
    RemoteCmdEntry{"YOFSB?", CmdWfmPreYOfsBQuery},
    RemoteCmdEntry{"XINCR?", CmdWfmPreXIncrQuery},
    RemoteCmdEntry{"XOFS?", CmdWfmPreXOfsQuery},
    RemoteCmdEntry{"ON?", CmdWfmPreOnQuery},
    RemoteCmdEntry{"PROBE?", CmdWfmPreProbeQuery},
    RemoteCmdEntry{"VOLTS?", CmdWfmPreVoltsQuery},
    RemoteCmdEntry{"OFFSET?", CmdWfmPreOffsetQuery},
    RemoteCmdEntry{"OFF?", CmdWfmPreOffsetQuery},
    RemoteCmdEntry{"POSITION?", CmdWfmPrePositionQuery},
    RemoteCmdEntry{"POS?", CmdWfmPrePositionQuery},
};
static_assert(IsWellOrdered(kWfmPreTable));

/// A single shot has its frame once it is captured; otherwise a frame is ready once LOCK has been served.
bool IsFrameReady(const Instrument& instrument)
{
    if (instrument.KvTrig.mode == TriggerMode::Single)
        return (instrument.remote.m_bRemoteStatus & RemoteState::kWaveformReady) != 0;
    return instrument.remote.m_iLockState == LockState::Taken;
}

/// The on-screen points of the sin(x)/x view, rounded to whole codes.
std::vector<std::int16_t> InterpolatedCodes(const Instrument& instrument, int channel)
{
    const std::scoped_lock lock(instrument.m_hDrawSem);
    const InterpolatedValues& values = instrument.frame.m_pInterp[channel];
    std::vector<std::int16_t> codes(kInterpolatedOnScreen);
    for (int i = 0; i < kInterpolatedOnScreen; ++i)
    {
        const double code = std::round(values[kFirstInterpolatedOnScreen + i] / 1000.0);
        codes[i] = static_cast<std::int16_t>(std::clamp(code, -32768.0, 32767.0));
    }
    return codes;
}

/// The record of a channel: centred in the buffer, which holds more samples than the record, and moved by the time
/// skew of the channel's unit. Kept inside the buffer.
std::vector<std::int16_t> RecordCodes(const RemoteCommands& remote, const AcqParamBlock& data, int channel)
{
    const std::int64_t length = std::max(data.RecordLength(), 0);
    const std::int64_t centred = (std::int64_t{data.sampleCount} - length) / 2;
    const std::int64_t skew = MulDiv(-data.triggerOffsetPs[UnitOf(channel)], data.sampleRate, kPsPerSecond);
    const std::int64_t latest = std::max<std::int64_t>(std::int64_t{data.sampleCount} - length, 0);
    const std::int64_t first = std::clamp<std::int64_t>(SaturatingAdd(centred, SaturatingAdd(skew, 1)), 0, latest);
    return remote.ReadCodes(channel, first, length);
}

} // namespace

KIV_REMOTE_HANDLER(CmdWfmReadyQuery)
{
    remote.SendRemoteReply(IsFrameReady(remote.instrument) ? "1" : "0");
}

KIV_REMOTE_HANDLER(CmdWaveformQuery)
{
    const Instrument& instrument = remote.instrument;
    if (!IsFrameReady(instrument))
        return;
    const int channel = remote.m_iDataSourceCh;
    bool interpolated = false;
    {
        const std::scoped_lock lock(instrument.m_hDrawSem);
        interpolated = LiveFrameView(instrument).Block().IsInterpolated();
    }
    remote.SendSamples(interpolated ? InterpolatedCodes(instrument, channel) : RecordCodes(remote, data, channel));
}

KIV_REMOTE_HANDLER(CmdDataSourceCh)
{
    constexpr std::size_t kKeywordLength = std::string_view("DATA:SOURCE:CH").size();
    const int number = LeadingInt(std::string_view(command).substr(std::min(command.size(), kKeywordLength)));
    Instrument& instrument = remote.instrument;
    if (!instrument.devices.HasChannel(number - 1))
        return;
    remote.m_iDataSourceCh = number - 1;
    instrument.channels.iCurCh = number - 1;
    remote.panel.Context().SelectCurrentChannel();
    remote.RebuildPanelPage();
}

KIV_REMOTE_HANDLER(DispatchWfmPre)
{
    DispatchSubTable(kWfmPreTable, SubLength::Enclosing, remote, command, reply, length, data);
}

namespace
{

KIV_REMOTE_HANDLER(CmdWfmPreConvMethodQuery)
{
    remote.SendRemoteReply(Format("%d", data.conversionMethod[remote.m_iDataSourceCh]));
}

KIV_REMOTE_HANDLER(CmdWfmPreTimeQuery)
{
    remote.SendRemoteReply(FormatLocalTime(data.captureTime, "%d %b %y %H:%M:%S"));
}

KIV_REMOTE_HANDLER(CmdWfmPreYMulQuery)
{
    remote.SendRemoteReply(Format("%e", data.gainMv[remote.m_iDataSourceCh]));
}

KIV_REMOTE_HANDLER(CmdWfmPreYOfsAQuery)
{
    remote.SendRemoteReply(Format("%e", data.zeroCode[remote.m_iDataSourceCh]));
}

KIV_REMOTE_HANDLER(CmdWfmPreYOfsBQuery)
{
    remote.SendRemoteReply(Format("%e", data.baseMv[remote.m_iDataSourceCh]));
}

KIV_REMOTE_HANDLER(CmdWfmPreXIncrQuery)
{
    std::int64_t increment = data.sampleRate > 0 ? kPsPerSecond / data.sampleRate : 0;
    if (data.IsInterpolated() && data.interpFactor > 0)
        increment /= data.interpFactor;
    remote.SendRemoteReply(increment == 0 ? "1" : Format("%I64d", increment));
}

KIV_REMOTE_HANDLER(CmdWfmPreXOfsQuery)
{
    remote.SendRemoteReply(data.IsInterpolated() ? "0" : Format("%I64d", -data.timeOffsetPs));
}

KIV_REMOTE_HANDLER(CmdWfmPreOnQuery)
{
    remote.SendRemoteReply(data.IsChannelOff(remote.m_iDataSourceCh) ? "0" : "1");
}

KIV_REMOTE_HANDLER(CmdWfmPreProbeQuery)
{
    remote.SendRemoteReply(Format("%d", data.probe[remote.m_iDataSourceCh]));
}

KIV_REMOTE_HANDLER(CmdWfmPreVoltsQuery)
{
    remote.SendRemoteReply(Format("%e", static_cast<double>(data.voltDivMv[remote.m_iDataSourceCh])));
}

KIV_REMOTE_HANDLER(CmdWfmPreOffsetQuery)
{
    remote.SendRemoteReply(Format("%e", data.offsetVolts[remote.m_iDataSourceCh]));
}

KIV_REMOTE_HANDLER(CmdWfmPrePositionQuery)
{
    const double divisions = (data.ground[remote.m_iDataSourceCh] - kCentreGround) / kGroundPerDivision;
    remote.SendRemoteReply(Format("%e", divisions));
}

} // namespace
} // namespace kiv
