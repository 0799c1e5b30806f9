// The commands that act on the instrument as a whole: reset, identification, status, temperature, shutdown, forced
// trigger, channel count, run/stop, the LOCK/UNLOCK exchange that freezes a frame for transfer, and the EXPORT and
// IMPORT commands that start the exporters, the reports and the file loader.

#include "base/encoding.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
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

constexpr std::string_view kDegreesCelsius = "\u00B0C";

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
    const bool wasStopped = remote.instrument.run.m_fStopped;
    remote.shell.SendCommand(Command::RunStop, kNotifyLeftClick);
    // A second RUNSTOP is a second press, and "*STB?" tells the new state.
    remote.WaitForRunStopTaken(wasStopped);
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

namespace
{

// What the words after the export's name give.
enum class ExportWords
{
    None,
    File,
    FileAndChannel,
};

struct ExportRow
{
    std::string_view name;
    UserMessage message;
    std::intptr_t lParam;
    ExportWords words;
};

constexpr auto CommandParam(Command command)
{
    return static_cast<std::intptr_t>(command);
}

constexpr std::array kExportRows{
    ExportRow{"PRINT", UM_HARD_COPY, 0, ExportWords::None},
    ExportRow{"PREVIEW", UM_PRINT_PREVIEW, 0, ExportWords::None},
    ExportRow{"WORD", UM_WORD_REPORT, 0, ExportWords::File},
    ExportRow{"EXCEL", UM_EXCEL_REPORT, kExcelWorkbook, ExportWords::File},
    ExportRow{"HTML", UM_EXCEL_REPORT, kExcelHtml, ExportWords::File},
    ExportRow{"TXT", UM_EXPORT, CommandParam(Command::ExportText), ExportWords::FileAndChannel},
    ExportRow{"CSV", UM_EXPORT, CommandParam(Command::ExportCsv), ExportWords::FileAndChannel},
    ExportRow{"TSV", UM_EXPORT, CommandParam(Command::ExportTsv), ExportWords::FileAndChannel},
    ExportRow{"MATLAB", UM_EXPORT, CommandParam(Command::ExportMatlab), ExportWords::FileAndChannel},
    ExportRow{"WAV", UM_EXPORT, CommandParam(Command::ExportWav), ExportWords::FileAndChannel},
    ExportRow{"BITMAP", UM_EXPORT, CommandParam(Command::ExportBitmap), ExportWords::FileAndChannel},
    ExportRow{"CLIPBOARD", UM_COPY_SCREEN, 0, ExportWords::None},
    ExportRow{"FFT", UM_EXPORT, CommandParam(Command::ExportFft), ExportWords::File},
    ExportRow{"KIV", UM_EXPORT, CommandParam(Command::ExportKiv), ExportWords::File},
};

// The highest channel number that a data export takes; a higher one selects channel 0.
constexpr int kHighestExportChannel = 12;

int ExportChannelSelection(const Instrument& instrument, const ExportRow& row, std::optional<std::string_view> word)
{
    if (!word)
        return kExportEachChannel;
    if (*word == "ONEFILE" && row.lParam == CommandParam(Command::ExportCsv) && !instrument.roll.m_fRollMode)
        return kExportOneFile;
    // Only a channel number may come from the peer: any other number would stand for one of the markers.
    const int channel = LeadingInt(*word);
    return channel >= 0 && channel <= kHighestExportChannel ? channel : 0;
}

void StartExport(Instrument& instrument, Shell& shell, const ExportRow& row, std::string_view command)
{
    FileState& files = instrument.files;
    if (row.words != ExportWords::None)
    {
        const std::optional<std::string_view> file = CommandWord(command, 2);
        files.m_strExportPath = file ? PathFromUtf8(*file) : std::filesystem::path();
        if (file && row.words == ExportWords::FileAndChannel)
            files.m_iExportChSel = ExportChannelSelection(instrument, row, CommandWord(command, 3));
        files.m_fRemoteExport = true;
    }
    shell.Post(row.message, 0, row.lParam);
    files.m_fExportBusy = true;
}

WaveRange WaveTextRange(std::optional<std::string_view> word)
{
    if (word == "SCREEN")
        return WaveRange::Screen;
    if (word == "CURSOR")
        return WaveRange::Cursors;
    return WaveRange::AroundTrigger;
}

/// "CH2" is the channel of index 1, a bare "1" that of index 1.
std::optional<int> WaveTextChannel(std::string_view source)
{
    const std::size_t digit = source.find_first_of("0123456789");
    if (digit == std::string_view::npos)
        return std::nullopt;
    const int number = LeadingInt(source.substr(digit));
    return Contains(source, "CH") ? number - 1 : number;
}

void WriteWaveText(RemoteCommands& remote, std::string_view command)
{
    const std::optional<std::string_view> file = CommandWord(command, 2);
    const std::optional<std::string_view> source = CommandWord(command, 3);
    if (!file || !source)
        return;
    const std::optional<int> channel = WaveTextChannel(*source);
    if (!channel || !remote.instrument.devices.HasChannel(*channel))
        return;
    remote.host.SaveWaveText(PathFromUtf8(*file), *channel, WaveTextRange(CommandWord(command, 4)));
}

} // namespace

KIV_REMOTE_HANDLER(CmdExport)
{
    const std::optional<std::string_view> name = CommandWord(command, 1);
    if (!name)
        return;
    const auto* row = std::ranges::find(kExportRows, *name, &ExportRow::name);
    if (row != kExportRows.end())
        StartExport(remote.instrument, remote.shell, *row, command);
    else if (*name == "KIVW")
        WriteWaveText(remote, command);
}

KIV_REMOTE_HANDLER(CmdImport)
{
    const std::optional<std::string_view> kind = CommandWord(command, 1);
    const std::optional<std::string_view> file = CommandWord(command, 2);
    if (kind != "KIV" || !file)
        return;
    // The file is shown before the next command runs, which may be the RUNSTOP that leaves it. A file that cannot be
    // loaded says why in a box that waits for nobody.
    remote.instrument.files.m_strImportPath = PathFromUtf8(*file);
    remote.shell.SendCommand(Command::ImportKiv);
    remote.host.RunQueued(UM_REVIEW_FILE);
}

} // namespace kiv
