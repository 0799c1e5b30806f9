// The acquisition and horizontal commands: the acquisition mode, the converter's resolution, the record length, the
// time base, the trigger position within the record and the horizontal position of the view.

#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

namespace kiv
{
namespace
{

constexpr std::array<RemoteCmdEntry, 0> kHorTable{};
static_assert(IsWellOrdered(kHorTable));

} // namespace

KIV_REMOTE_HANDLER(CmdAcquireModeQuery) {}

KIV_REMOTE_HANDLER(CmdAcquireMode) {}

KIV_REMOTE_HANDLER(CmdAcquireResolution) {}

KIV_REMOTE_HANDLER(CmdTrigPosition) {}

KIV_REMOTE_HANDLER(DispatchHor)
{
    DispatchSubTable(kHorTable, SubLength::Enclosing, remote, command, reply, length, data);
}

} // namespace kiv
