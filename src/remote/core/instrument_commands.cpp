// The commands that act on the instrument as a whole: reset, identification, status, temperature, shutdown, forced
// trigger, channel count, run/stop, the LOCK/UNLOCK exchange that freezes a frame for transfer, and the EXPORT and
// IMPORT commands that start the exporters, the reports and the file loader.

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "files/core/waveform/wave_text.h"
#include "hwapi/hardware_library.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "remote/core/command_families.h"
#include "remote/core/command_words.h"
#include "remote/core/remote_commands.h"
#include "remote/core/remote_host.h"

namespace kiv
{
namespace
{

// The "*STB?" bits above the run state.
constexpr int kStbWaveformReady = 0x80;
constexpr int kStbExportBusy = 0x100;

// The degree sign of the code page that peers read the answer in, then "C".
constexpr std::string_view kDegreesCelsius = "\xA2\x58\x43";

bool IsSingleMode(const Instrument& instrument)
{
    return instrument.KvTrig.mode == TriggerMode::Single;
}

} // namespace

KIV_REMOTE_HANDLER(CmdRst)
{
    remote.host.ResetToDefaults();
}

KIV_REMOTE_HANDLER(CmdIdnQuery)
{
    const Devices& devices = remote.instrument.devices;
    for (int unit = 0; unit < devices.m_iDevCount; ++unit)
    {
        const DeviceRecord& record = devices.m_DevRec[unit];
        if (unit > 0)
            reply += "; ";
        AppendFormat(reply, "Model:%s, Serial No.:%s", record.ModelName(), record.DeviceId());
    }
    remote.SendRemoteReply(reply);
}

KIV_REMOTE_HANDLER(CmdStbQuery)
{
    const Instrument& instrument = remote.instrument;
    int status = static_cast<int>(instrument.run.m_iRunState.load()) & 0xF;
    const bool ready = IsSingleMode(instrument) ? (instrument.remote.m_bRemoteStatus & RemoteState::kWaveformReady) != 0
                                                : instrument.remote.m_iLockState == LockState::Taken;
    if (ready)
        status |= kStbWaveformReady;
    if (instrument.files.m_fExportBusy)
        status |= kStbExportBusy;
    remote.SendRemoteReply(Format("%d", status));
}

KIV_REMOTE_HANDLER(CmdNumChsQuery)
{
    remote.SendRemoteReply(Format("%d", remote.instrument.devices.ChannelCount()));
}

KIV_REMOTE_HANDLER(CmdShutdown)
{
    remote.shell.PostClose();
}

KIV_REMOTE_HANDLER(CmdForceTrigger)
{
    if (!remote.instrument.roll.m_fRollMode)
        remote.hardware.KivForceTrig();
}

KIV_REMOTE_HANDLER(CmdRunStop)
{
    remote.shell.SendCommand(Command::RunStop, kNotifyLeftClick);
}

KIV_REMOTE_HANDLER(CmdLock)
{
    // The capture loop answers the request with the next frame. A single shot needs no lock.
    if (IsSingleMode(remote.instrument))
        return;
    LockState unlocked = LockState::None;
    remote.instrument.remote.m_iLockState.compare_exchange_strong(unlocked, LockState::Requested);
}

KIV_REMOTE_HANDLER(CmdUnlock)
{
    remote.instrument.remote.m_iLockState = LockState::None;
}

KIV_REMOTE_HANDLER(CmdTemperatureQuery)
{
    const double degrees = remote.hardware.KivTemperature() * (1.0 / kTemperatureStepsPerDegree);
    remote.SendRemoteReply(Format("%.2f ", degrees) + std::string(kDegreesCelsius));
}

KIV_REMOTE_HANDLER(CmdExport) {}

KIV_REMOTE_HANDLER(CmdImport) {}

} // namespace kiv
