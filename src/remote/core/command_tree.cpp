#include "remote/core/command_tree.h"

#include "base/parse.h"
#include "instrument/instrument.h"
#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

namespace kiv
{
namespace
{

constexpr std::array kTopTable{
    RemoteCmdEntry{"*RST", CmdRst},
    RemoteCmdEntry{"*IDN?", CmdIdnQuery},
    RemoteCmdEntry{"*STB?", CmdStbQuery},
    RemoteCmdEntry{"*NUMCHS?", CmdNumChsQuery},
    RemoteCmdEntry{"*SHUTDOWN", CmdShutdown},
    RemoteCmdEntry{"FORCETRIGGER", CmdForceTrigger},
    RemoteCmdEntry{"RUNSTOP", CmdRunStop},
    RemoteCmdEntry{"LOCK", CmdLock},
    RemoteCmdEntry{"UNLOCK", CmdUnlock},
    RemoteCmdEntry{"EXPORT", CmdExport},
    RemoteCmdEntry{"IMPORT", CmdImport},
    RemoteCmdEntry{"ACQUIRE:MODE?", CmdAcquireModeQuery},
    RemoteCmdEntry{"ACQUIRE:MODE", CmdAcquireMode},
    RemoteCmdEntry{"ACQUIRE:RESOLUTION", CmdAcquireResolution},
    RemoteCmdEntry{"WAVEFORM?", CmdWaveformQuery},
    RemoteCmdEntry{"WAV?", CmdWaveformQuery},
    RemoteCmdEntry{"DATA:SOURCE:CH", CmdDataSourceCh},
    RemoteCmdEntry{"CH", DispatchChannel},
    RemoteCmdEntry{"WFMPRE:", DispatchWfmPre},
    RemoteCmdEntry{"WFMP:", DispatchWfmPre},
    RemoteCmdEntry{"TRIGGER:A:", DispatchTrigA},
    RemoteCmdEntry{"TRIG:A:", DispatchTrigA},
    RemoteCmdEntry{"TRIGGER:B:", DispatchTrigB},
    RemoteCmdEntry{"TRIG:B:", DispatchTrigB},
    RemoteCmdEntry{"HORIZONTAL:", DispatchHor},
    RemoteCmdEntry{"HOR:", DispatchHor},
    RemoteCmdEntry{"MEASUREMENT:", DispatchMeas},
    RemoteCmdEntry{"MEAS:", DispatchMeas},
    RemoteCmdEntry{"TEMPERATURE?", CmdTemperatureQuery},
    RemoteCmdEntry{"DISPLAY:", DispatchDisplay},
    RemoteCmdEntry{"DIS:", DispatchDisplay},
    RemoteCmdEntry{"CURSOR:", DispatchCursor},
    RemoteCmdEntry{"CURS:", DispatchCursor},
    RemoteCmdEntry{"RECALL", CmdRecall},
    RemoteCmdEntry{"PASSFAIL:", DispatchPassFail},
    RemoteCmdEntry{"CALIBRATION:", DispatchCal},
    RemoteCmdEntry{"CAL:", DispatchCal},
    RemoteCmdEntry{"WFMREADY?", CmdWfmReadyQuery},
    RemoteCmdEntry{"MATH:", DispatchMath},
    RemoteCmdEntry{"FFT:", DispatchFft},
};
static_assert(IsWellOrdered(kTopTable));

bool RunMatch(CommandTable table, SubLength rule, bool storeIndex, RemoteCommands& remote, std::string_view rest,
              std::string& reply, int length, const AcqParamBlock& data)
{
    const std::optional<std::size_t> index = MatchCommandEntry(table, rest);
    if (!index)
        return false;
    if (storeIndex)
        remote.m_iRemoteSubIndex = static_cast<int>(*index);
    const int passed = rule == SubLength::Own ? static_cast<int>(table[*index].keyword.size()) : length;
    InvokeCommandEntry(table, *index, remote, std::string(rest), reply, passed, data);
    return true;
}

std::string_view WithoutPrefix(std::string_view command, int length)
{
    return command.substr(std::min<std::size_t>(command.size(), static_cast<std::size_t>(std::max(length, 0))));
}

} // namespace

std::optional<std::size_t> MatchCommandEntry(CommandTable table, std::string_view command)
{
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        if (command.starts_with(table[i].keyword))
            return i;
    }
    return std::nullopt;
}

void InvokeCommandEntry(CommandTable table, std::size_t index, RemoteCommands& remote, std::string command,
                        std::string& reply, int length, const AcqParamBlock& data)
{
    table[index].handler(remote, std::move(command), reply, length, data);
}

bool DispatchTopTable(RemoteCommands& remote, std::string command, std::string& reply, const AcqParamBlock& data)
{
    const std::optional<std::size_t> index = MatchCommandEntry(kTopTable, command);
    if (!index)
        return false;
    const int length = static_cast<int>(kTopTable[*index].keyword.size());
    InvokeCommandEntry(kTopTable, *index, remote, std::move(command), reply, length, data);
    return true;
}

bool DispatchSubTable(CommandTable table, SubLength rule, RemoteCommands& remote, std::string_view command,
                      std::string& reply, int length, const AcqParamBlock& data)
{
    return RunMatch(table, rule, false, remote, WithoutPrefix(command, length), reply, length, data);
}

bool DispatchIndexedSubTable(CommandTable table, SubLength rule, RemoteCommands& remote, std::string_view command,
                             std::string& reply, int length, const AcqParamBlock& data)
{
    return RunMatch(table, rule, true, remote, WithoutPrefix(command, length), reply, length, data);
}

bool DispatchChannelTable(CommandTable table, RemoteCommands& remote, std::string_view command, std::string& reply,
                          const AcqParamBlock& data)
{
    constexpr std::string_view kPrefix = "CH";
    const std::string_view afterPrefix = WithoutPrefix(command, static_cast<int>(kPrefix.size()));
    const int number = LeadingInt(afterPrefix);
    if (!remote.instrument.devices.HasChannel(number - 1))
        return false;
    // "CH", the digits and the colon, which is not checked.
    const int prefixLength = number < 10 ? 4 : 5;
    const std::string_view rest = WithoutPrefix(command, prefixLength);
    const std::optional<std::size_t> index = MatchCommandEntry(table, rest);
    if (!index)
        return false;
    const std::string_view argument = WithoutPrefix(rest, static_cast<int>(table[*index].keyword.size()) + 1);
    InvokeCommandEntry(table, *index, remote, std::string(argument), reply, number - 1, data);
    return true;
}

bool DispatchSlotTable(CommandTable table, int slotCount, RemoteCommands& remote, std::string_view command,
                       std::string& reply, int length, const AcqParamBlock& data)
{
    std::string_view rest = WithoutPrefix(command, length);
    const std::optional<std::int64_t> slot = TakeInt(rest);
    if (!slot || *slot < 1 || *slot > slotCount)
        return false;
    if (rest.starts_with(':'))
        rest.remove_prefix(1);
    remote.m_iRemoteSubIndex = static_cast<int>(*slot - 1);
    return RunMatch(table, SubLength::Own, false, remote, rest, reply, length, data);
}

} // namespace kiv
