// The trigger commands and the trigger methods: the "TRIGGER:A:" table. The "TRIGGER:B:" table stays empty, so that
// every command reaching it is dropped.

#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

namespace kiv
{
namespace
{

constexpr std::array kTrigATable{
    RemoteCmdEntry{"POSITION", CmdTrigPosition},
    RemoteCmdEntry{"POS", CmdTrigPosition},
};
static_assert(IsWellOrdered(kTrigATable));

} // namespace

KIV_REMOTE_HANDLER(DispatchTrigA)
{
    DispatchSubTable(kTrigATable, SubLength::Enclosing, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchTrigB)
{
    DispatchSubTable({}, SubLength::Enclosing, remote, command, reply, length, data);
}

} // namespace kiv
